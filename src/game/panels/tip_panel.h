#pragma once

#include "game/config/define.h"
#include "game/ui/ui_panel_behaviour.h"

// The tip dialog. For now it only holds the level still while it is open; its offers
// (energy, hints, double ink) come with the dialog's own screen.
class TipPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "TipPanel";

    // What the dialog was opened for.
    Define::TipType tipType{};

  protected:
    void OnShow(const PanelArgs& args) override;
    bool OnBack() override;
};
