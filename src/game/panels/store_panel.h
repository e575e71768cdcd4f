#pragma once

#include "game/ui/ui_panel_behaviour.h"

// The store of pencils.
class StorePanel : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "StorePanel";
};
