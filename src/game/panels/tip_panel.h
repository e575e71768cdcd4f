#pragma once

#include <optional>
#include <string>

#include "engine/tween/handle.h"
#include "game/config/define.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ButtonEffect;

// What the two tip dialogs share: one question in a cream card over a darkening mask,
// a confirm button (with a video mark when confirming plays an advert) and a close.
// While one is open the level takes no strokes.
class TipDialog : public UIPanelBehaviour {
  public:
    // The mask fades from nearly clear to this dark, so the dialog does not pop.
    static constexpr float MaskStartAlpha = 1.0f / 255.0f;
    static constexpr float MaskAlpha = 180.0f / 255.0f;
    static constexpr double MaskSeconds = 0.25;
    // The confirm label moves right to make room for the video mark; its outline sits
    // 2 units down-left of it either way.
    static constexpr float LabelWithVideoX = 41;
    static constexpr float LabelY = 11;
    static constexpr float OutlineOffset = 2;
    static constexpr float ContentBelowDisplay = -50;

    virtual void OnConfirmClick() = 0;
    // Completion of the dialog's own advert: rewards the kind that asked for it, once.
    virtual void OnWatchVideoFinished() = 0;
    virtual void OnCloseClick() = 0;
    void PlayerSystem_EventRefreshCoin(float startCoin, float endCoin);
    // The back key answers as the close button does.
    bool OnBack() override {
        OnCloseClick();
        return true;
    }

    // Children of the layout, found when the dialog is made.
    engine::ui::Text* title = nullptr;
    engine::ui::Text* titleOutline = nullptr;
    engine::ui::Text* content = nullptr;
    engine::ui::Image* mask = nullptr;
    engine::Node* coinGo = nullptr;
    engine::ui::Text* coin = nullptr;
    ButtonEffect* confirmButton = nullptr;
    engine::ui::Text* confirmText = nullptr;
    engine::ui::Text* confirmTextOutline = nullptr;
    engine::Node* confirmVideo = nullptr;
    ButtonEffect* closeButton = nullptr;

    // The question on show (kept from the last show while hidden).
    Define::TipType tipType{};

  protected:
    struct Question {
        int title = 0;
        int content = 0;
        int confirm = 0;
        bool video = false;
        // Put in place of "{0}" in the content; empty leaves the text as written.
        std::string contentValue;
    };

    void OnAwake() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

    // Reads the kind from the opener's arguments; None when they hold none.
    static Define::TipType KindOf(const PanelArgs& args);
    void FadeInMask();
    // The question sits in the middle of the card, lower when a coin or energy display
    // takes the space under the title.
    void PlaceContent(bool belowDisplay);
    void Ask(const Question& question);
    void RequestVideo(const char* rewardName, int rewardNum);
    // The kind whose advert was asked for, once: a repeated or stray completion finds
    // nothing to take.
    std::optional<Define::TipType> TakeWatchedVideo();
    // Drawing comes back when the question is over, unless the other tip dialog is still
    // open beneath or above this one.
    void UnblockDrawing();
    // A pending press may land after the dialog was hidden: only an open dialog answers.
    bool IsOpen() const;

  private:
    // The kind whose advert is running, until it is reported watched.
    std::optional<Define::TipType> videoFor_;
    engine::tween::TweenHandle maskTween_;
};

// The one dialog for every kind of question: pay for a hint or watch for it, use a free
// hint, double ink, unlock a section, energy or coins when short of them.
class TipPanel : public TipDialog {
  public:
    static constexpr const char* TypeName = "TipPanel";

    void OnConfirmClick() override;
    void OnWatchVideoFinished() override;
    void OnCloseClick() override;

    engine::Node* energyGo = nullptr;
    engine::ui::Text* energy = nullptr;
    // The section of StarNotEnough and UnlockSection questions.
    int sectionId = 0;

  protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;

  private:
    void PayHint();
    void UseFreeHint();
    void UnlockNextSectionAndGo();
    // The section of the question whose advert was asked for.
    int videoSection_ = 0;
};
