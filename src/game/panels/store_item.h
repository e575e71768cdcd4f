#pragma once

#include "game/ui/ui_panel_behaviour.h"

// One entry of the store.
class StoreItem : public UIPanelBehaviour {
  public:
    static constexpr const char* TypeName = "StoreItem";
};
