#include "game/panels/tip_panel.h"

#include "game/core/player_system.h"

void TipPanel::OnShow(const PanelArgs&) {
    PlayerSystem::CanDrawLine = false;
}
