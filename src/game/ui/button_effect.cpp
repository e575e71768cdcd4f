#include "game/ui/button_effect.h"

#include "engine/core/color.h"
#include "engine/core/frame_time.h"
#include "engine/core/node.h"
#include "engine/tween/tween_system.h"
#include "game/core/player_system.h"
#include "game/services/audio_manager.h"

namespace tw = engine::tween;
using engine::Vec2;

void ButtonEffect::AddListener(std::function<void()> action, bool showEffect) {
    buttonAction = std::move(action);
    isShowButtonEffect = showEffect;
}

void ButtonEffect::onCreate() {
    button = this;
    button->onClick().add([this] { OnButtonClick(); });
}

void ButtonEffect::onEnable() {
    // A panel shown again must answer at once, even if it was hidden mid cool-down.
    setInteractable(true);
}

void ButtonEffect::onStart() {
    // Feedback is the squash alone: no state of the control tints its graphics.
    setPressedTint(engine::Color::white());
    setDisabledTint(engine::Color::white());

    onDown = [this] { OnDown(); };
    onUp = [this] { OnUp(); };
    onExit = [this] { OnUp(); };
    // Taking the up and exit hooks also switches off the control's own pressed look.
    setOnPointerUp([this] {
        if (onUp) onUp();
    });
    setOnPointerExit([this] {
        if (onExit) onExit();
    });

    if (node().name() == "PlayButton") {
        isPlayButtonScale = true;
        isCanPlayButtonScale = true;
    }
}

void ButtonEffect::pointerDown(const engine::ui::PointerEventData& e) {
    // The control passes only presses it takes to its down hook; the squash must run on
    // a button that is cooling down as well, so it is called here.
    if (onDown) onDown();
    Button::pointerDown(e);
}

void ButtonEffect::OnDown() {
    if (!isShowButtonEffect) return;
    engine::Node& n = node();
    // A press during the squash starts it over rather than fighting it.
    press.kill();
    tw::Sequence chain({.link = &n});
    if (isCanPlayButtonScale) {
        // The menu's pulse stops here and the squash starts from rest.
        isPlayButtonScale = false;
        chain.append(tw::scale(n, Vec2{1, 1}, 0.05));
    }
    chain.append(tw::scale(n, Vec2{1.1f, 0.9f}, 0.1))
        .append(tw::scale(n, Vec2{0.9f, 1.1f}, 0.1))
        .append(tw::scale(n, Vec2{0.95f, 1.05f}, 0.05))
        .append(tw::scale(n, Vec2{1, 1}, 0.05));
    if (isCanPlayButtonScale) {
        chain.appendInterval(0.1).appendCallback([this] {
            // The pulse picks up again from scale 1.
            PlayerSystem::PlayButtonTime = 0;
            isPlayButtonScale = true;
        });
    }
    press = tw::of(world()).play(std::move(chain));
}

void ButtonEffect::OnButtonClick() {
    isClick = true;
    AudioManager::GetInstance()->SoundPlay(AudioClips::Button, false);
    if (isShowButtonEffect) {
        setInteractable(false);
        callAfter(ClickDelay, [this] { Click(); });
    } else if (buttonAction) {
        buttonAction();
    }
}

void ButtonEffect::Click() {
    if (buttonAction) buttonAction();
}

void ButtonEffect::onFrame() {
    if (!isClick) return;
    gapTime += static_cast<float>(time().delta);
    if (gapTime > CoolDown) {
        gapTime = 0;
        setInteractable(true);
        isClick = false;
    }
}
