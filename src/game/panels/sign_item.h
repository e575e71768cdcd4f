#pragma once

#include "engine/core/math.h"
#include "game/ui/ui_panel_behaviour.h"

namespace ServerBase::Config {
class Sign;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// One day cell of the daily sign-in.
class SignItem : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "SignItem";
    // Reward pictures against their half-pixel native size: the cells are small, and an
    // item's store picture carries a wide backdrop of its own.
    static constexpr float kItemShrink = 3.0f;
    static constexpr float kHintScale = 0.7f;
    static constexpr float kCoinScale = 0.54f;

    // Fills the cell at `index` (0 to 6) with `sign`; days before `signDays` are ticked.
    void SetContent(const ServerBase::Config::Sign& sign, int signDays, int index);
    // The highlight of the day that can be (or just was) taken.
    void SetToday(bool isToday);

    engine::ui::Text* title = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::Node* received = nullptr;
    engine::Node* today = nullptr;

  protected:
    void OnAwake() override;

  private:
    // Where the layout puts the picture: coins and hints go back there after an item
    // (loop 2 may show coins in the cell where loop 1 showed a pencil).
    engine::Vec3 iconHome{};
};
