#pragma once

#include <string>

#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// Shows a reward just earned: {Define::RewardType, amount or item ID}. Coins are paid here,
// once per show; hints and items were granted by whoever opened the panel.
class GetPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "GetPanel";
    // How much smaller than its half-size store picture an item shows.
    static constexpr float kItemShrink = 2.5f;

    void SetLanguage();
    void OnCloseClick();
    void PlayerSystem_EventRefreshLanguage();

    engine::ui::Text* title = nullptr;
    engine::ui::Text* titleOutline = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* count = nullptr;
    engine::ui::Text* confirmText = nullptr;
    engine::ui::Text* confirmOutlineText = nullptr;
    float startCoins = 0;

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
    void ShowIcon(const char* atlas, const std::string& sprite, float y);
};
