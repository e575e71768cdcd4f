#include "game/panels/tip1_panel.h"

#include "engine/core/node.h"
#include "engine/ui/text.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/services/global.h"
#include "game/ui/ui_manager.h"

using Define::TipType;

void Tip1Panel::OnShow(const PanelArgs& args) {
    FadeInMask();
    tipType = KindOf(args);
    if (coinGo) coinGo->setActive(tipType == TipType::LackCoins);
    PlaceContent(tipType == TipType::LackCoins);
    if (tipType == TipType::LackCoins) {
        if (coin) coin->setText(Global::GetCoinText());
        // Filled in here as well: the Chinese text names the coins and would otherwise
        // show its placeholder.
        Ask({10023, 10031, 10014, true, GlobalParams::Text(GlobalParamId::VideoCoins)});
    }
    PlayerSystem::CanDrawLine = false;
}

void Tip1Panel::OnConfirmClick() {
    if (!IsOpen() || tipType != TipType::LackCoins) return;
    RequestVideo("Coin", GlobalParams::Int(GlobalParamId::VideoCoins));
}

void Tip1Panel::OnWatchVideoFinished() {
    if (TakeWatchedVideo() != TipType::LackCoins) return;
    // The coins panel pays and shows them; the hint question beneath can then be paid.
    UIManager::ShowPanel("GetPanel", {1, GlobalParams::Int(GlobalParamId::VideoCoins)});
    UIManager::ClosePanel<Tip1Panel>();
    UnblockDrawing();
}

void Tip1Panel::OnCloseClick() {
    if (!IsOpen()) return;
    PlayerSystem::IsClickDoubleInkButton = false;
    UIManager::ClosePanel<Tip1Panel>();
    UnblockDrawing();
}
