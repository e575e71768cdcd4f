/*
 * Covers the screen, asks the world for a scene and uncovers again, moving through Idle, Covering,
 * Covered and, for a fade, Uncovering. Both In overloads build a Target for Begin, which checks it
 * before touching anything and then reaches Load from the PlayIn routine, from the end of the
 * fade, or directly when there is no mask. Out is called from outside, or by OnUpdate when a
 * loaded scene has stayed covered too long. PlayerSystem::IsShowChangeSceneAnimation, written by
 * Begin, tells Out which way to uncover, so it has to keep its value in between.
 */
#include "game/ui/scene_transition_panel.h"

#include "engine/anim/clip_player.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/resources/resources.h"
#include "engine/tween/builders.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "game/core/player_system.h"
#include "game/services/service_object.h"

namespace tw = engine::tween;

SceneTransitionPanel* SceneTransitionPanel::Instance = nullptr;

SceneTransitionPanel* SceneTransitionPanel::GetInstance() {
    if (Instance) return Instance;
    engine::World& world = GameHost::World();
    engine::Node* node = world.instantiate(TemplatePath);
    // Without its template the overlay still changes scenes, only uncovered.
    if (!node) return GetOrCreateService(Instance, "SceneTransitionPanel");
    node->setName("SceneTransitionPanel");
    world.keepAcrossLoads(node);
    // Instance is filled in by OnAwake, so the return below relies on add having run it.
    node->add<SceneTransitionPanel>();
    return Instance;
}

void SceneTransitionPanel::OnAwake() {
    Instance = this;
    canvas = node().get<engine::ui::Canvas>();
    if (engine::Node* m = node().find("Mask")) mask = m->get<engine::ui::Image>();
    curtain = node().find("Curtain");
    if (curtain) skeletonGraphic = curtain->get<engine::anim::ClipPlayer>();
    if (!mask || !curtain || !skeletonGraphic) {
        world().log().warning(std::string(TemplatePath) +
                              ".json: the overlay needs a \"Mask\" image and a \"Curtain\" "
                              "with a clip player; scenes will change uncovered");
    }
    SetMaskAlpha(RestAlpha);
    SetBlocking(false);
    if (auto* canvases = world().findSystem<engine::ui::CanvasSystem>())
        FitScreen(canvases->screenSize());
}

void SceneTransitionPanel::OnBeginDestroy() {
    // Another overlay may have registered since; its pointer must survive this one's end.
    if (Instance == this) Instance = nullptr;
    maskTween_.kill();
}

void SceneTransitionPanel::OnUpdate() {
    if (auto* canvases = world().findSystem<engine::ui::CanvasSystem>()) {
        engine::Vec2 screen = canvases->screenSize();
        if (screen.x != fittedScreen_.x || screen.y != fittedScreen_.y) FitScreen(screen);
    }
    // A scene that never uncovers would leave a black screen for good.
    if (state_ == State::Covered && world().sceneLoads() != loadsWhenCovered_) {
        // Unscaled time, so a scene that starts with the game paused still reaches the limit.
        coveredSceneSeconds_ += world().time().unscaledDelta;
        if (coveredSceneSeconds_ >= ForgottenOutSeconds) {
            world().log().warning("scene \"" + world().sceneName() +
                                  "\" did not uncover the screen on start; uncovering it");
            Out();
        }
    }
}

// The canvas works in screen pixels; the drapes keep their authored proportions across
// the width and stretch to any height.
void SceneTransitionPanel::FitScreen(engine::Vec2 screen) {
    // A zero width would make the scale below zero and then divide by it. fittedScreen_ stays as
    // it was, so OnUpdate tries again once the size is real.
    if (screen.x <= 0 || screen.y <= 0) return;
    fittedScreen_ = screen;
    if (canvas) canvas->setReferenceResolution(screen);
    if (!curtain) return;
    // On a 900 by 1600 screen the scale is 2 and the layout 450 by 800, which the scale brings
    // back to 900 by 1600.
    float scale = screen.x / CurtainAuthoredWidth;
    if (auto* layout = curtain->get<engine::ui::RectLayout>())
        layout->setSizeDelta({CurtainAuthoredWidth, screen.y / scale});
    curtain->setLocalScale({scale, scale, scale});
}

bool SceneTransitionPanel::In(const std::string& scene, bool isShowLogo) {
    return Begin({scene, 0, false}, isShowLogo);
}

bool SceneTransitionPanel::In(int scene, bool isShowLogo) {
    const auto& order = world().buildOrder();
    // A position outside the build order, negative ones included, leaves the name empty, which
    // Problem turns into a message.
    std::string name =
        scene >= 0 && scene < static_cast<int>(order.size()) ? order[size_t(scene)] : "";
    return Begin({name, scene, true}, isShowLogo);
}

std::string SceneTransitionPanel::Describe(const Target& target) const {
    if (!target.byIndex) return "scene \"" + target.name + "\"";
    return "scene at build index " + std::to_string(target.index);
}

std::optional<std::string> SceneTransitionPanel::Problem(const Target& target) const {
    if (target.byIndex && target.name.empty())
        return "the build has " + std::to_string(world().buildOrder().size()) + " scenes";
    if (auto bad = engine::Resources::checkPath(target.name)) return bad;
    if (!world().resources().exists("Scenes/" + target.name, {".json"}))
        return "no file Scenes/" + target.name + ".json";
    return std::nullopt;
}

bool SceneTransitionPanel::Begin(Target target, bool isShowLogo) {
    // Only Covering refuses. A change asked for while Covered or Uncovering starts over with the
    // new target.
    if (state_ == State::Covering) {
        world().log().warning("scene change to " + Describe(target) +
                              " ignored: already changing to \"" + pending_ + "\"");
        return false;
    }
    if (auto problem = Problem(target)) {
        world().log().error("cannot change to " + Describe(target) + ": " + *problem +
                            "; staying in \"" + world().sceneName() + "\"");
        return false;
    }
    PlayerSystem::IsShowChangeSceneAnimation = isShowLogo;
    pending_ = target.name;
    state_ = State::Covering;
    // A clearing fade left running would, at its end, let input through and set Idle in the middle
    // of this change.
    maskTween_.kill();
    SetBlocking(true);
    if (!mask) {
        Load(target);
        return true;
    }
    if (isShowLogo && skeletonGraphic) {
        // A fade that was still clearing gives way to the curtain.
        if (mask->color().a > RestAlpha) TweenMask(RestAlpha, {});
        // The handle is kept so that Uncover can stop the routine before it loads.
        playIn_ = startRoutine(PlayIn(std::move(target)));
    } else {
        // Darkening goes on from wherever a clearing fade had got to.
        TweenMask(1.0f, [this, target] { Load(target); });
    }
    return true;
}

engine::Routine SceneTransitionPanel::PlayIn(Target target) {
    PlayAnim("close");
    // Load must wait for the curtain to close, and unscaled time keeps a paused game from holding
    // it up.
    co_await engine::Wait::unscaledSeconds(CurtainSeconds);
    Load(target);
}

void SceneTransitionPanel::Load(const Target& target) {
    bool asked = target.byIndex ? world().loadScene(target.index) : world().loadScene(target.name);
    if (!asked) {  // gone since it was checked; the world has said why
        Uncover();
        return;
    }
    state_ = State::Covered;
    // Taken after the request, so OnUpdate starts its clock only when the world's count has moved
    // on from here.
    loadsWhenCovered_ = world().sceneLoads();
    coveredSceneSeconds_ = 0;
}

void SceneTransitionPanel::Out() {
    // Counts calls, including those ignored below.
    ++outCount;
    // The scene being covered for has not loaded yet: it will uncover the screen itself.
    if (state_ == State::Covering) return;
    if (PlayerSystem::IsShowChangeSceneAnimation) {
        PlayAnim("open");
        // With the curtain, input returns as the clip starts; the fade holds it until the mask has
        // cleared.
        SetBlocking(false);
        state_ = State::Idle;
        return;
    }
    state_ = State::Uncovering;
    TweenMask(RestAlpha, [this] {
        SetBlocking(false);
        state_ = State::Idle;
    });
    // TweenMask drops its callback when there is no mask, so the state is settled here instead.
    if (!mask) {
        SetBlocking(false);
        state_ = State::Idle;
    }
}

void SceneTransitionPanel::Uncover() {
    // Load is called either by this routine or by the fade's callback; ending both drops a load
    // not yet asked for.
    playIn_.stop();
    maskTween_.kill();
    if (skeletonGraphic && skeletonGraphic->current() == "close") PlayAnim("open");
    SetMaskAlpha(RestAlpha);
    SetBlocking(false);
    state_ = State::Idle;
}

void SceneTransitionPanel::PlayAnim(const std::string& animName) {
    if (skeletonGraphic) skeletonGraphic->play(animName, false);
}

void SceneTransitionPanel::SetBlocking(bool on) {
    if (mask) mask->setRaycastTarget(on);
}

void SceneTransitionPanel::SetMaskAlpha(float alpha) {
    if (mask) mask->setColor({0, 0, 0, alpha});
}

void SceneTransitionPanel::TweenMask(float alpha, std::function<void()> onComplete) {
    // One fade at a time: two would write the same colour each frame.
    maskTween_.kill();
    if (!mask) return;
    auto* tweens = world().findSystem<tw::TweenSystem>();
    if (!tweens) {  // a world without tweens (some tools and tests) jumps to the end
        // The callback runs before this returns, so Begin can come back with the load already
        // asked for.
        SetMaskAlpha(alpha);
        if (onComplete) onComplete();
        return;
    }
    engine::ui::Image* image = mask;
    maskTween_ = tweens->play(
        tw::color([image] { return image->color(); },
                  [image](engine::Color c) { image->setColor(c); }, {0, 0, 0, alpha}, FadeSeconds,
                  {.unscaled = true, .onComplete = std::move(onComplete), .link = &node()}));
}
