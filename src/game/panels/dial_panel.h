#pragma once

#include "game/ui/ui_panel_behaviour.h"

// The lucky dial.
class DialPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "DialPanel";
};
