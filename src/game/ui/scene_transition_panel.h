#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/tween/handle.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui
namespace engine::anim {
class ClipPlayer;
}

// The overlay every scene change goes through: covers the screen (a curtain with the
// game's emblem, or a fade through black), loads the scene, and is uncovered by the new
// scene when it starts. It lives across scene loads on a canvas of its own above all
// others, so the covering half runs in the old scene and the uncovering half in the new.
class SceneTransitionPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TemplatePath = "Prefabs/SceneTransitionPanel";
    // Never fully clear: the mask stays a drawn graphic that can start blocking at once.
    static constexpr float RestAlpha = 1.0f / 255.0f;
    static constexpr double CurtainSeconds = 1.2;  // the "close" clip is done by then
    static constexpr double FadeSeconds = 0.2;
    // The drapes are laid out for a screen this many units wide and scaled to the real one.
    static constexpr float CurtainAuthoredWidth = 450;
    // A scene that has not uncovered the screen by then gets it uncovered for it.
    static constexpr double ForgottenOutSeconds = 2.0;

    enum class State {
        Idle,        // nearly transparent, input passes
        Covering,    // input blocked, curtain closing or mask darkening, load pending
        Covered,     // the new scene is loading or starting, input blocked
        Uncovering,  // the mask clearing (fade only), input still blocked
    };

    static SceneTransitionPanel* Instance;
    static SceneTransitionPanel* GetInstance();

    // Cover the screen and load the scene by name or build position; `isShowLogo` picks
    // the curtain, otherwise the fade. False, with one log line, when the scene does not
    // exist or another change is already covering: nothing is covered then.
    bool In(const std::string& scene, bool isShowLogo = false);
    bool In(int scene, bool isShowLogo = false);
    // Uncovers the screen the way the last In covered it; each scene calls it on start.
    void Out();
    // The curtain's named clip on its one track, once, replacing what played.
    void PlayAnim(const std::string& animName);

    // At once: drops a change still under way (its load included) and clears the screen.
    void Uncover();

    State state() const { return state_; }
    engine::ui::Image* Mask() const { return mask; }
    engine::Node* Curtain() const { return curtain; }
    int OutCount() const { return outCount; }

  protected:
    void OnAwake() override;
    void OnBeginDestroy() override;
    void OnUpdate() override;

  private:
    struct Target {
        std::string name;  // empty for a build position past the list
        int index = 0;
        bool byIndex = false;
    };

    bool Begin(Target target, bool isShowLogo);
    // Why the scene cannot be loaded; nothing when it can.
    std::optional<std::string> Problem(const Target& target) const;
    std::string Describe(const Target& target) const;
    engine::Routine PlayIn(Target target);
    void Load(const Target& target);
    void FitScreen(engine::Vec2 screen);
    void SetBlocking(bool on);
    void SetMaskAlpha(float alpha);
    void TweenMask(float alpha, std::function<void()> onComplete);

    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Image* mask = nullptr;
    engine::Node* curtain = nullptr;
    engine::anim::ClipPlayer* skeletonGraphic = nullptr;

    State state_ = State::Idle;
    std::string pending_;  // the scene being covered for, for messages
    engine::RoutineHandle playIn_;
    engine::tween::TweenHandle maskTween_;
    engine::Vec2 fittedScreen_{};
    uint64_t loadsWhenCovered_ = 0;
    double coveredSceneSeconds_ = 0;
    int outCount = 0;
};
