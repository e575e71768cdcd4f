#pragma once

#include <array>
#include <vector>

#include "game/ui/ui_panel_behaviour.h"

namespace ServerBase::Config {
class Sign;
}
namespace engine::ui {
class Text;
}
class ButtonEffect;
class SignItem;

// The daily sign-in: one reward per calendar day along a row of seven days. The first
// seven-day loop is paid once, then the second repeats; a day advances only when its
// reward is taken, however many days lie between.
//
// Arguments: {bool isShowSetup} (true when absent): whether closing opens the settings.
class SignPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "SignPanel";
    static constexpr int DayCount = 7;

    void SetLanguage();
    // After a reward was taken: the next day of the row, today stamped, the panel redrawn.
    void RefreshSign();
    void OnGetClick();
    void OnTrebleGetClick();
    // The video's reported end: the only place a treble reward is granted.
    void OnWatchVideoFinished();
    void OnSingleGetClick();
    void OnCoinClick();
    void OnCloseClick();

    void PlayerSystem_EventRefreshLanguage();
    void PlayerSystem_EventRefreshCoin(float startCoin, float endCoin);

    std::array<SignItem*, DayCount> signItems{};
    engine::ui::Text* title = nullptr;
    engine::ui::Text* titleOutline = nullptr;
    engine::ui::Text* coin = nullptr;
    engine::Node* received = nullptr;
    engine::ui::Text* receivedText = nullptr;
    engine::ui::Text* receivedTextOutline = nullptr;
    ButtonEffect* getButton = nullptr;
    engine::ui::Text* getText = nullptr;
    engine::ui::Text* getTextOutline = nullptr;
    ButtonEffect* trebleGetButton = nullptr;
    engine::ui::Text* trebleGetText = nullptr;
    engine::ui::Text* trebleGetTextOutline = nullptr;
    ButtonEffect* singleGetButton = nullptr;
    engine::ui::Text* singleGetText = nullptr;
    const ServerBase::Config::Sign* nowSign = nullptr;
    bool isReceivedToday = false;
    bool isShowSetup = true;

  protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    void OnRegEvent() override;
    void OnUnregEvent() override;
    bool OnBack() override {
        OnCloseClick();
        return true;
    }

  private:
    void FillDays();
    // Whether today's reward is still there to take, by the item button (true) or by the
    // single and treble buttons (false).
    bool CanTake(bool itemReward) const;

    std::vector<const ServerBase::Config::Sign*> signList;
    int signDays = 0;
    // The day a video was asked for: a late answer must not pay a day shown since.
    const ServerBase::Config::Sign* videoSign = nullptr;
};
