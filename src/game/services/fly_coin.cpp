// The flight of reward coins to the coin counter, run as routines of Global.
#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"
#include "game/services/audio_manager.h"
#include "game/services/global.h"

namespace tw = engine::tween;
using engine::Vec2;
using engine::Vec3;
using engine::Wait::seconds;

namespace {
// Where a coin appears: beside the reward, in the coin layer's space.
constexpr Vec3 kCoinStart{188, -870, 0};
constexpr double kPathSeconds = 0.4;

bool coinFlip(engine::Random& random) {
    return random.range(1, 3) == 2;
}
}  // namespace

engine::Routine Global::FlyCoin(engine::Node* parent, engine::Node* coinImage,
                                engine::ui::Text* coinText, int coin, int /*userCoin*/,
                                std::function<void()> eventCoinFlyComplete) {
    // Everything handed in is held weakly: the flight outlives a panel's closing and must
    // not reach into one that a scene load has destroyed.
    engine::NodeRef parentRef = parent ? parent->ref() : engine::NodeRef{};
    engine::NodeRef imageRef = coinImage ? coinImage->ref() : engine::NodeRef{};
    engine::NodeRef textRef = coinText ? coinText->node().ref() : engine::NodeRef{};

    AudioManager::GetInstance()->SoundPlay("coin");
    const int count = std::clamp(coin, 0, MaxFlyingCoins);
    if (count == 0 || !parentRef || !imageRef) co_return;
    if (!world().resources().exists(CoinTemplate, {".json"})) {
        world().log().error(std::string("FlyCoin: the coin template \"") + CoinTemplate +
                            "\" is missing (assets/" + CoinTemplate + ".json)");
        co_return;
    }
    for (int i = 0; i < count; ++i) {
        engine::Node* holder = parentRef.get();
        if (!holder) co_return;
        engine::Node* flying = world().instantiate(CoinTemplate, holder);
        if (!flying) co_return;  // the scene builder has said why
        flying->setName("Coin");
        flying->setLocalPosition(kCoinStart);
        flying->setLocalRotation(0);
        flying->setLocalScale({1, 1, 1});
        co_await seconds(world().random().range(0.0f, 0.01f));
        startRoutine(DoLocalPath(flying->ref(), imageRef, textRef, count, i, eventCoinFlyComplete));
    }
}

Vec2 Global::LandingPoint(const engine::Node& coin, const engine::Node& coinImage) {
    Vec3 local = coinImage.localPosition();
    Vec2 fallback{local.x, local.y};
    const engine::Node* layer = coin.parent();
    auto layerPlace = layer ? engine::ui::placeOf(*layer) : std::nullopt;
    auto coinPlace = engine::ui::placeOf(coin);
    auto imagePlace = engine::ui::placeOf(coinImage);
    if (!layerPlace || !coinPlace || !imagePlace) return fallback;
    // On a canvas the two may sit in different branches: aim the coin's middle at the
    // counter's middle, measured on the canvas and brought back into the coin's space.
    Vec2 shift = imagePlace->canvasRect().center() - coinPlace->canvasRect().center();
    Vec2 scale = layerPlace->frame.scale;
    if (scale.x == 0 || scale.y == 0) return fallback;
    Vec3 from = coin.localPosition();
    return {from.x + shift.x / scale.x, from.y + shift.y / scale.y};
}

engine::Routine Global::DoLocalPath(engine::NodeRef coin, engine::NodeRef coinImage,
                                    engine::NodeRef coinText, int count, int index,
                                    std::function<void()> eventCoinFlyComplete) {
    engine::Node* flying = coin.get();
    engine::Node* image = coinImage.get();
    if (!flying || !image) co_return;
    engine::Random& random = world().random();

    Vec3 from = flying->localPosition();
    Vec2 start{from.x, from.y};
    Vec2 target = LandingPoint(*flying, *image);
    Vec2 middle = start + (target - start) * 0.5f;
    float d = (middle - start).length();
    float offset = random.range(d * 0.1f, d * 0.3f);
    if (coinFlip(random)) offset = -offset;
    // The bend goes sideways or up and down, so the coins fan out instead of queueing.
    Vec2 control = middle + Vec2{offset, 0};
    if (coinFlip(random)) control = middle + Vec2{0, offset};

    co_await seconds(random.range(0.0f, 0.002f));
    if (auto* tweens = world().findSystem<tw::TweenSystem>(); tweens && coin) {
        tweens->play(tw::pathLocal(*coin.get(), {control, target}, kPathSeconds));
    } else if (coin) {
        coin->setLocalPosition({target, from.z});
    }

    co_await seconds(1.0);
    if (engine::Node* n = coinImage.get()) n->setLocalScale({1, 1, 1});
    co_await seconds(0.4);
    if (engine::Node* n = coinImage.get()) n->setLocalScale({1, 1, 1});
    if (engine::Node* n = coinText.get()) RunningCoinEffect(n->get<engine::ui::Text>());
    co_await seconds(0.1);

    if (!coin) co_return;  // gone with its panel: nobody is waiting for the end any more
    coin->destroy();
    if (index == count - 1 && eventCoinFlyComplete) eventCoinFlyComplete();
}
