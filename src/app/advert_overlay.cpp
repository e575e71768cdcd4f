/*
 * Runs a timed advert card from opening to removal. Opening builds the node, stores the duration
 * and callback, and wires the close button; each frame then animates the card and counts the time
 * down. Reaching zero marks the advert finished and hands over the callback, after which the
 * overlay lingers briefly and destroys itself. Closing drops the callback before destroying the
 * node, so an early exit reports nothing.
 */
#include "app/advert_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace app {
namespace {

// The card pops in over this long, and the product bobs at this pace.
constexpr double kPopSeconds = 0.25;
constexpr double kBobPerSecond = 1.6;
// After the end the overlay stays a moment, so the player sees that it counted.
constexpr double kLingerSeconds = 0.6;

void setText(engine::Node& root, const char* path, std::string text) {
    if (engine::Node* n = root.find(path)) {
        if (auto* t = n->get<engine::ui::Text>()) t->setText(std::move(text));
    }
}

}  // namespace

AdvertOverlay* AdvertOverlay::open(engine::World& world, Kind kind, double seconds,
                                   std::function<void()> watched) {
    engine::Node* node = world.instantiate(kTemplate);
    if (!node) return nullptr;
    world.keepAcrossLoads(node);
    auto* overlay = node->add<AdvertOverlay>();
    overlay->kind_ = kind;
    // A negative duration becomes 0, which makes onStart finish the advert at once.
    overlay->total_ = std::max(0.0, seconds);
    overlay->left_ = overlay->total_;
    overlay->watched_ = std::move(watched);
    if (engine::Node* close = node->find("Card/CloseButton")) {
        if (auto* button = close->get<engine::ui::Button>()) {
            button->onClick().add([overlay] { overlay->close(); });
        }
    }
    setText(*node, "Card/Hint",
            kind == Kind::Rewarded ? "Watch to the end for your reward"
                                   : "The game goes on in a moment");
    overlay->showSeconds();
    return overlay;
}

void AdvertOverlay::close() {
    if (isDestroyed()) return;
    watched_ = nullptr;
    node().destroy();
}

void AdvertOverlay::onStart() {
    if (total_ <= 0) finish();
}

void AdvertOverlay::onFrame() {
    double delta = time().unscaledDelta;
    elapsed_ += delta;
    if (engine::Node* card = node().find("Card")) {
        float pop = static_cast<float>(std::min(1.0, elapsed_ / kPopSeconds));
        // Quadratic ease-out from 0.85 to 1: halfway through the pop, s is 0.85 + 0.15 * 0.75 =
        // 0.9625.
        float s = 0.85f + 0.15f * (1 - (1 - pop) * (1 - pop));
        card->setLocalScale({s, s, 1});
    }
    if (engine::Node* product = node().find("Card/Product")) {
        float bob = static_cast<float>(std::sin(elapsed_ * kBobPerSecond * 2 * M_PI));
        product->setLocalPosition({0, 8 * bob, 0});
        // Width is the inverse of height, so the product's area stays constant: at bob 1 it is
        // 1.03 tall and about 0.97 wide.
        float squash = 1 + 0.03f * bob;
        product->setLocalScale({1 / squash, squash, 1});
    }
    // Once finished, left_ runs on below zero as the linger timer. The return keeps finish() from
    // being called again from here.
    if (finished_) {
        left_ -= delta;
        if (left_ <= -kLingerSeconds) node().destroy();
        return;
    }
    left_ = std::max(0.0, left_ - delta);
    showSeconds();
    if (left_ <= 0) finish();
}

void AdvertOverlay::finish() {
    finished_ = true;
    left_ = 0;
    setText(node(), "Card/Countdown/Seconds", "0");
    setText(node(), "Card/Hint",
            kind_ == Kind::Rewarded ? "Reward earned · 奖励已到手" : "Thanks for watching");
    // Taken out first: what it runs may open the next advert.
    auto watched = std::move(watched_);
    watched_ = nullptr;
    if (watched) watched();
}

void AdvertOverlay::showSeconds() {
    // Rounded up, so 4.2 seconds left shows 5 and 0 appears only when no time is left.
    setText(node(), "Card/Countdown/Seconds", std::to_string(static_cast<int>(std::ceil(left_))));
    if (engine::Node* fill = node().find("Card/Countdown/Fill")) {
        if (auto* image = fill->get<engine::ui::Image>()) {
            image->setFillAmount(total_ > 0 ? static_cast<float>(left_ / total_) : 0.f);
        }
    }
}

}  // namespace app
