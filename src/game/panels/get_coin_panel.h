#pragma once

#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Text;
}

// Coins for a rewarded video. It stays open after a reward, so the player may watch again;
// each finished video is one reward, paid through the reward panel.
class GetCoinPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "GetCoinPanel";

    void SetLanguage();
    void OnConfirmClick();
    // The video's completion: the only way this panel pays.
    void OnWatchVideoFinished();
    void OnCloseClick();
    void PlayerSystem_EventRefreshCoin(float startCoin, float endCoin);
    void PlayerSystem_EventRefreshLanguage();

    engine::ui::Text* title = nullptr;
    engine::ui::Text* titleOutline = nullptr;
    engine::ui::Text* subTitle = nullptr;
    engine::ui::Text* confirm = nullptr;
    engine::ui::Text* confirmOutline = nullptr;
    engine::ui::Text* coin = nullptr;
    engine::ui::Text* count = nullptr;

  protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    void OnRegEvent() override;
    void OnUnregEvent() override;
    bool OnBack() override {
        OnCloseClick();
        return true;
    }
};
