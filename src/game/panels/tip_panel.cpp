#include "game/panels/tip_panel.h"

#include "game/core/player_system.h"
#include "game/ui/ui_manager.h"

void TipPanel::OnShow(const PanelArgs& args) {
    if (!args.empty()) {
        if (const auto* type = std::any_cast<Define::TipType>(&args.front())) tipType = *type;
    }
    PlayerSystem::CanDrawLine = false;
}

bool TipPanel::OnBack() {
    UIManager::ClosePanel<TipPanel>();
    PlayerSystem::CanDrawLine = true;
    return true;
}
