#pragma once

#include "game/ui/ui_panel_behaviour.h"

// The daily sign-in.
class SignPanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "SignPanel";
};
