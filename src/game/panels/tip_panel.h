#pragma once

#include "game/ui/ui_panel_behaviour.h"

// The tip dialog. For now it only holds the level still while it is open; its offers
// (energy, hints, double ink) come with the dialog's own screen.
class TipPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "TipPanel";

  protected:
    void OnShow(const PanelArgs& args) override;
};
