/*
 * Presents one reward and, for coins, also pays it. OnShow reads the reward type and its value
 * from the panel arguments, picks icon and count by type, and for coins raises the stored purse
 * and announces the change. Because payment sits in OnShow, showing the panel again with a coin
 * reward pays again, so it must be opened once per reward earned. Both buttons and the back action
 * just close the panel.
 */
#include "game/panels/get_panel.h"

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/services/global.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"

namespace {

// Callers box their numbers as they have them (an int constant, a table's long, a float
// computed for a counter); anything else reads as 0, which is no reward type.
int AsInt(const PanelArgs& args, size_t index) {
    // A caller may pass fewer arguments than are read; the missing one counts as 0 instead of
    // being read past the end.
    if (index >= args.size()) return 0;
    const std::any& value = args[index];
    // std::any_cast matches the exact stored type and never converts, so a long is not found by
    // asking for an int and each type needs its own try. The pointer form gives null on a
    // mismatch, where the value form would throw.
    if (const auto* v = std::any_cast<int>(&value)) return *v;
    if (const auto* v = std::any_cast<long>(&value)) return static_cast<int>(*v);
    if (const auto* v = std::any_cast<long long>(&value)) return static_cast<int>(*v);
    if (const auto* v = std::any_cast<unsigned>(&value)) return static_cast<int>(*v);
    // Rounding protects amounts that come out of arithmetic: 49.9999 gives 50, where a plain cast
    // would give 49.
    if (const auto* v = std::any_cast<float>(&value)) return static_cast<int>(std::lround(*v));
    if (const auto* v = std::any_cast<double>(&value)) return static_cast<int>(std::lround(*v));
    return 0;
}

}  // namespace

void GetPanel::OnAwake() {
    using result_ui::TextAt;
    title = TextAt(*t, "Title");
    titleOutline = TextAt(*t, "TitleOutline");
    if (engine::Node* n = t->find("Icon")) icon = n->get<engine::ui::Image>();
    count = TextAt(*t, "Count/Text");
    confirmText = TextAt(*t, "ConfirmButton/Text");
    confirmOutlineText = TextAt(*t, "ConfirmButton/TextOutline");
    for (const char* path : {"ConfirmButton", "CloseButton"}) {
        if (auto* button = result_ui::ButtonAt(*t, path))
            button->AddListener([this] { OnCloseClick(); }, true);
    }
}

void GetPanel::OnRegEvent() {
    PlayerSystem::EventRefreshLanguage.Add(this, &GetPanel::PlayerSystem_EventRefreshLanguage);
}

void GetPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshLanguage.Remove(this, &GetPanel::PlayerSystem_EventRefreshLanguage);
}

void GetPanel::OnShow(const PanelArgs& args) {
    SDKManager::GetInstance()->VibrateOnce(PlayerSystem::VibrateTime);
    SetLanguage();
    int rewardType = AsInt(args, 0);
    int value = AsInt(args, 1);
    switch (rewardType) {
        case Define::RewardType::Item: {
            // For an item the second argument is an ID in the item table, not an amount, which is
            // why the count below is fixed at 1. An unknown ID logs a warning and leaves the icon
            // alone.
            auto it = ServerBase::Config::Conf::Item.find(value);
            if (it == ServerBase::Config::Conf::Item.end()) {
                world().log().warning("GetPanel: no item " + std::to_string(value) + " to show");
            } else {
                ShowIcon("StoreItem", it->second.showIcon, 56);
                // Divides the size found after ShowIcon has run: at 2.5 a width of 250 becomes
                // 100.
                if (auto* layout = icon ? icon->node().get<engine::ui::RectLayout>() : nullptr)
                    layout->setSizeDelta(layout->sizeDelta() / kItemShrink);
            }
            if (count) count->setText("1");
            break;
        }
        case Define::RewardType::Hint:
            ShowIcon("Common", "Hint", 40);
            if (count) count->setText(std::to_string(value));
            break;
        case Define::RewardType::Coin: {
            ShowIcon("Common", "Coins", 40);
            if (count) count->setText(std::to_string(value));
            // A reward never takes coins away, and a purse near the top of the range
            // stops there instead of wrapping round.
            int64_t paid = value > 0 ? value : 0;
            // Summed in 64 bits because int overflow is undefined in C++: 2147483600 plus 100
            // gives 2147483700, which the next line cuts to 2147483647.
            int64_t total = static_cast<int64_t>(PlayerSystem::Coins) + paid;
            if (total > std::numeric_limits<int>::max()) total = std::numeric_limits<int>::max();
            // Taken before Coins is overwritten, since OnRefreshCoin below needs both the old and
            // the new balance.
            startCoins = static_cast<float>(PlayerSystem::Coins);
            PlayerSystem::Coins = static_cast<int>(total);
            PlayerSystem::SetCoins(PlayerSystem::Coins);
            PlayerSystem::OnRefreshCoin(startCoins, static_cast<float>(PlayerSystem::Coins));
            break;
        }
        default:
            break;
    }
    SDKManager::GetInstance()->SetAnalytics("n_event_coin");
}

void GetPanel::ShowIcon(const char* atlas, const std::string& sprite, float y) {
    if (!icon) return;
    Global::SetSprite(icon, atlas, sprite, true);
    icon->node().setLocalPosition({-6, y, 0});
}

void GetPanel::SetLanguage() {
    if (PlayerSystem::Language == Define::Language::None) return;
    bool english = PlayerSystem::Language == Define::Language::English;
    result_ui::SetText(confirmText, 10014, english ? 40 : 48);
    result_ui::SetText(confirmOutlineText, 10014, english ? 40 : 48);
    result_ui::SetText(title, 10015, english ? 28 : 40);
    result_ui::SetText(titleOutline, 10015, english ? 28 : 40);
}

void GetPanel::OnCloseClick() {
    UIManager::ClosePanel<GetPanel>();
}

void GetPanel::PlayerSystem_EventRefreshLanguage() {
    SetLanguage();
}
