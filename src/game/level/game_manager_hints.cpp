// The level controller's help: the hint button and its badge, the hint drawing, the first
// level's guide hand, the finger after repeated failures and the double-ink offer.

#include <cmath>

#include "engine/anim/state_machine.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/line_strip.h"
#include "engine/render/material.h"
#include "engine/render/sprite_view.h"
#include "engine/tween/builders.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/define.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/level/layers.h"
#include "game/panels/tip_panel.h"
#include "game/services/global.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"

namespace {

// The double-ink bar in the ink bar's own units: the normal half from kBarLeft to
// kBarJoin, the double half from there on, each kHalfWidth long. The whole bar is
// squeezed into the width of the normal one, so it takes no more of the screen.
constexpr float kHalfWidth = 8.48f;
constexpr float kBarLeft = -10.44f;
constexpr float kBarJoin = kBarLeft + kHalfWidth;
constexpr float kNormalBarWidth = 3.8f;  // the span of the star marks, empty to full
constexpr float kSqueeze = kNormalBarWidth / (2 * kHalfWidth);
constexpr float kTagInset = 0.26f;  // world units from the bar's end to the tag's middle

constexpr int kLowerHalfOrder = 11;  // above the normal half (10)
constexpr int kUpperHalfOrder = 13;  // above the double half (12)

void SetDrawOrder(engine::Node* node, int order) {
    if (!node) return;
    if (auto* sprite = node->get<engine::render::SpriteView>()) sprite->setOrder(order);
}

// Keeps a child's look while its parent is squeezed along x: `widthFactor` of its own
// width, centred at `x`.
void Unsqueeze(engine::Node* node, float x, float widthFactor) {
    if (!node) return;
    engine::Vec3 at = node->localPosition();
    node->setLocalPosition({x, at.y, at.z});
    engine::Vec3 scale = node->localScale();
    node->setLocalScale({widthFactor / kSqueeze, scale.y, scale.z});
}

}  // namespace

GameManager::StarMark GameManager::DoubleInkStarMark(int percent) {
    float p = static_cast<float>(percent);
    if (percent <= 50) return {2 * kHalfWidth * p / 100 + kBarLeft, kLowerHalfOrder};
    return {2 * kHalfWidth * (p - 0.5f) / 100 + kBarLeft, kUpperHalfOrder};
}

void GameManager::OnHintClick() {
    Define::TipType type = PlayerSystem::FreeHintTimes > 0 ? Define::TipType::FreeHintTimes
                           : PlayerSystem::IsWatchVedio    ? Define::TipType::WatchVideo
                                                           : Define::TipType::SpendCoins;
    UIManager::ShowPanel<TipPanel>({type});
}

void GameManager::ShowFreeHintTimes() {
    if (!freeHint) return;
    if (PlayerSystem::FreeHintTimes <= 0) {
        freeHint->setActive(false);
        return;
    }
    freeHint->setActive(true);
    if (freeHintCount) freeHintCount->setText(std::to_string(PlayerSystem::FreeHintTimes));
}

void GameManager::PlayerSystem_EventShowHint(bool isShow) {
    for (engine::Node* hint : hints) hint->setActive(isShow);
    isHintShown = isShow;
    SetActive(finger, false);
    PlayerSystem::ShowTipFailTimes = 0;
}

void GameManager::PlayerSystem_EventSetHintButtonEnabled(bool enabled) {
    isHintButtonEnabled = enabled;
    if (hintButton) hintButton->setInteractable(enabled);
    if (hintButtonImage) hintButtonImage->setMaterial(enabled ? "" : "Materials/Gray");
    SetActive(freeHint, false);
}

// --- the first level's guide ----------------------------------------------------------

engine::Routine GameManager::ShowGuide() {
    if (PlayerSystem::CurrentLevel != 1) co_return;
    PlayerSystem::OnShowHint(true);

    auto* camera = engine::render::Camera::main(world());
    engine::Node* hand = world().createNode("Guide", camera ? &camera->node() : nullptr);
    auto [from, to] = GuideStroke();
    engine::Vec2 start = camera ? camera->node().inverseTransformPoint(from) : from;
    const engine::Vec3 startPosition{start.x, start.y, GuideStartPosition.z};
    hand->setLayer(GameLayer::Guide);
    hand->setLocalPosition(startPosition);
    hand->setLocalScale({0.5f, 0.5f, 0.5f});
    auto* sprite = hand->add<engine::render::SpriteView>();
    sprite->setOrder(20);
    Global::SetSprite(sprite, "GameItem", "bi2b");
    guide = hand->ref();

    namespace tw = engine::tween;
    auto* tweens = world().findSystem<tw::TweenSystem>();
    auto getColor = [sprite] { return sprite->color(); };
    auto setColor = [sprite](engine::Color c) { sprite->setColor(c); };
    while (isShowGuide && guide) {
        hand->setLocalPosition(startPosition);
        sprite->setColor({1, 1, 1, 1});
        if (tweens) tweens->play(tw::move(*hand, to, GuideMoveSeconds));
        co_await engine::Wait::seconds(GuideMoveSeconds);
        if (!isShowGuide || !guide) break;
        if (tweens) {
            tweens->play(tw::fade(getColor, setColor, 0, GuideFadeSeconds, {.link = hand}));
        }
        co_await engine::Wait::seconds(GuideLoopSeconds - GuideMoveSeconds);
    }
}

std::pair<engine::Vec2, engine::Vec2> GameManager::GuideStroke() const {
    for (engine::Node* hint : hints) {
        auto* strip = hint ? hint->get<engine::render::LineStrip>() : nullptr;
        if (!strip || strip->pointCount() < 2) continue;
        engine::Vec2 first = strip->points().front();
        engine::Vec2 last = strip->points().back();
        if (!strip->worldSpace()) {
            first = hint->transformPoint(first);
            last = hint->transformPoint(last);
        }
        return {first, last};
    }
    auto* camera = engine::render::Camera::main(world());
    engine::Vec2 start{GuideStartPosition.x, GuideStartPosition.y};
    if (camera) start = camera->node().transformPoint(start);
    return {start, GuideEndPosition};
}

engine::Vec3 GameManager::DoubleInkRestPosition() const {
    // Camera space, best first; every shipped level has a tap-free one among them.
    static constexpr engine::Vec2 kSpots[] = {{1.1f, 3.1f}, {-2.2f, 2.9f}, {0.0f, 3.85f}};
    // A tap's picture around its position, and the offer's reach with some air.
    constexpr float kTapLeft = 0.6f, kTapBelow = 0.55f, kTapAbove = 0.5f, kReach = 0.5f;
    auto* camera = engine::render::Camera::main(world());
    for (engine::Vec2 spot : kSpots) {
        engine::Vec2 at = camera ? camera->node().transformPoint(spot) : spot;
        bool clear = true;
        for (engine::Node* tap : waterTap) {
            engine::Vec3 p = tap->position();
            if (at.x > p.x - kTapLeft - kReach && at.x < p.x + kTapLeft + kReach &&
                at.y > p.y - kTapBelow - kReach && at.y < p.y + kTapAbove + kReach) {
                clear = false;
                break;
            }
        }
        if (clear) return {spot.x, spot.y, 11};
    }
    return {kSpots[0].x, kSpots[0].y, 11};
}

void GameManager::StopGuide() {
    isShowGuide = false;
    engine::Node* hand = guide.get();
    if (!hand) return;
    if (auto* tweens = world().findSystem<engine::tween::TweenSystem>()) tweens->killTarget(hand);
    hand->setActive(false);
}

// --- double ink -----------------------------------------------------------------------

void GameManager::ShowDoubleInkOffer() {
    bool ranDry = PlayerSystem::IsShowDoubleInkTip;
    bool struggling =
        PlayerSystem::ShowTipFailTimes >= GlobalParams::Int(GlobalParamId::FailTimesForHintFinger);
    if (ranDry) {
        // The last attempt ran out of ink: the offer calls for attention, not the finger.
        if (doubleInkAnimator) doubleInkAnimator->setEnabled(true);
        SetActive(finger, false);
    } else {
        if (doubleInkAnimator) doubleInkAnimator->setEnabled(false);
        if (struggling) SetActive(finger, true);
    }
    radian = 0;
    SetActive(doubleInkButton, (ranDry || struggling) && !PlayerSystem::IsDoubleInk);
}

bool GameManager::UpdateDoubleInkButton() {
    if (!doubleInkButton || !doubleInkButton->activeInHierarchy()) return false;
    // The offer is for a full bar: once a stroke has spent ink it has no use.
    if (PlayerSystem::PenPercent < 1) {
        doubleInkButton->setActive(false);
        return false;
    }
    auto* input = world().findSystem<engine::input::InputSystem>();
    if (!input || !input->pointer().pressed || PlayerSystem::IsClickDoubleInkButton) return false;
    allowDrawing = false;
    // The button lies flat under the camera: what a ray along the view meets is what lies
    // under the finger.
    auto* physics = world().findSystem<engine::physics::PhysicsWorld>();
    if (!physics) return false;
    if (physics->overlapPoint(input->pointer().world, GameLayer::Bit(GameLayer::DoubleInk), true)
            .empty()) {
        return false;
    }
    PlayerSystem::IsClickDoubleInkButton = true;
    UIManager::ShowPanel<TipPanel>({Define::TipType::DoubleInk});
    return true;
}

void GameManager::PlayerSystem_EventRefreshDoubleInk() {
    SetActive(doubleInkSlider, true);
    SetActive(doubleNum, true);
    if (doubleInkSliderMaterial) doubleInkSliderMaterial->setFloat("_Fill", 1);
    LayOutDoubleInkBar();
    for (size_t i = 0; i < standards.size() && i < 2; ++i) {
        StarMark mark = DoubleInkStarMark(i == 0 ? level.twoStar : level.threeStar);
        engine::Vec3 at = standards[i]->localPosition();
        standards[i]->setLocalPosition({mark.x, 0, at.z});
        SetDrawOrder(standards[i], mark.order);
    }
    SetActive(doubleInkButton, false);
    allowDrawing = true;
    PlayerSystem::IsClickDoubleInkButton = true;
}

void GameManager::LayOutDoubleInkBar() {
    if (!slider || isDoubleInkBar) return;
    isDoubleInkBar = true;
    // Squeezing the bar keeps the marks' positions in bar units, where the halves meet
    // at kBarJoin; the bar's middle stays where the normal bar's was.
    engine::Vec3 at = slider->localPosition();
    engine::Vec3 scale = slider->localScale();
    slider->setLocalPosition({at.x - kBarJoin * kSqueeze, at.y, at.z});
    slider->setLocalScale({scale.x * kSqueeze, scale.y, scale.z});

    Unsqueeze(slider->find("Track"), kBarJoin, 1);
    Unsqueeze(penSlider ? &penSlider->node() : nullptr, kBarJoin - kHalfWidth / 2, 0.5f);
    Unsqueeze(doubleInkSlider, kBarJoin + kHalfWidth / 2, 0.5f);
    // The "x2" tag keeps to the bar's far end, clear of the marks in the middle.
    Unsqueeze(doubleNum, kBarJoin + kHalfWidth - kTagInset / kSqueeze, 1);
    for (engine::Node* mark : standards) Unsqueeze(mark, mark->localPosition().x, 1);
}
