#pragma once

#include <array>

#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// The offer after a one- or two-star win: watch a video and take all three stars, or
// go on to the result as earned.
class SupplementStarsPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "SupplementStarsPanel";

    void SetLanguage();
    void OnConfirmClick();
    // The video's completion: the only place the three stars are granted.
    void OnWatchVideoFinished();
    void OnSkipClick();

    engine::ui::Text* content = nullptr;
    std::array<engine::ui::Image*, 3> stars{};
    engine::ui::Text* confirm = nullptr;
    engine::ui::Text* confirmOutline = nullptr;
    engine::ui::Text* skip = nullptr;

  protected:
    void OnAwake() override;
    void OnShow(const PanelArgs& args) override;
    // As the skip button, once it is there: the offer may not be passed over sooner.
    bool OnBack() override;
};
