#pragma once

#include <functional>

#include "engine/tween/handle.h"
#include "engine/ui/button.h"

// The game's button: squashes and springs back when pressed, plays the click sound,
// runs its action a moment later (after the squash) and then stays off for a cool-down,
// so a double tap cannot start an action twice.
//
// The button named "PlayButton" is the main menu's play button: the menu pulses it while
// isPlayButtonScale is set, and the press takes the pulse over until the squash is done.
class ButtonEffect : public engine::ui::Button {
  public:
    using VoidDelegate = std::function<void()>;

    // Seconds from the click to the action, long enough for the squash to be seen.
    static constexpr double ClickDelay = 0.3;
    // Seconds of gapTime after which a clicked button takes presses again.
    static constexpr float CoolDown = 2.0f;

    // Binds the action. With the effect: squash, delayed action and the button off
    // during the cool-down; without: the action at once and the button stays on.
    void AddListener(std::function<void()> buttonAction, bool isShowButtonEffect);

    void OnDown();
    void OnUp() {}
    void OnButtonClick();
    void Click();

    // Every press squashes the button, even one the button does not take.
    void pointerDown(const engine::ui::PointerEventData& e) override;

    VoidDelegate onDown;
    VoidDelegate onUp;
    VoidDelegate onExit;
    std::function<void()> buttonAction;
    engine::ui::Button* button = nullptr;
    bool isClick = false;
    float gapTime = 0.2f;
    bool isShowButtonEffect = false;
    bool isPlayButtonScale = false;
    bool isCanPlayButtonScale = false;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onFrame() override;

  private:
    engine::tween::TweenHandle press;
};
