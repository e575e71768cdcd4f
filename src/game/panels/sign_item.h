#pragma once

#include "game/ui/ui_panel_behaviour.h"

// One day cell of the daily sign-in.
class SignItem : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "SignItem";
};
