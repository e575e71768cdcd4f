/*
 * Runs the store screen: a pool of cards filled from the item table, and a coin offer that locks
 * for a time after each paid video. OnShow picks the pencils, loads the atlas and starts ShowItems
 * as a routine; a card's tap later comes back through EventRefreshStore and runs the same routine
 * without resizing or scrolling. The offer hangs on isCountdown, which RefreshTime works out from
 * the clock and LastManyCoinTime. OnUpdate, the click and the video's end read that flag, so
 * RefreshTime has to run before anything is paid.
 */
#include "game/panels/store_panel.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/panels/get_coin_panel.h"
#include "game/panels/get_panel.h"
#include "game/panels/store_item.h"
#include "game/services/global.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr const char* kStoreAtlas = "SpriteAtlases/Store";
// Relative to the ScrollRect node. A lookup that starts at the panel's root has to put
// "ScrollRect/" in front.
constexpr const char* kOffer = "Viewport/Content/GetManyCoins";

std::string LanguageText(int id) {
    auto it = ServerBase::Config::Conf::Language.find(id);
    if (it == ServerBase::Config::Conf::Language.end()) return {};
    return PlayerSystem::Language == Define::Language::English ? it->second.English
                                                               : it->second.Chinese;
}

}  // namespace

void StorePanel::OnAwake() {
    using result_ui::TextAt;
    if (engine::Node* scroll = t->find("ScrollRect")) {
        scrollRectRectTransform = scroll->get<engine::ui::RectLayout>();
        scrollRect = scroll->get<engine::ui::ScrollView>();
        viewport = scroll->find("Viewport");
        if (engine::Node* g = scroll->find("Viewport/Content/Grid"))
            grid = g->get<engine::ui::RectLayout>();
        getManyCoinMask = scroll->find(std::string(kOffer) + "/GetManyCoinsMask");
        if (getManyCoinMask) countdown = TextAt(*getManyCoinMask, "Text");
        getManyCoinText = TextAt(*scroll, std::string(kOffer) + "/GetManyCoinsButton/Text");
    }
    title = TextAt(*t, "Title");
    titleOutline = TextAt(*t, "TitleOutline");
    coin = TextAt(*t, "CoinButton/Text");
    if (auto* button = result_ui::ButtonAt(*t, "CloseButton"))
        button->AddListener([this] { OnCloseClick(); }, true);
    if (auto* button = result_ui::ButtonAt(*t, "CoinButton"))
        button->AddListener([this] { OnCoinClick(); }, true);
    if (auto* button =
            result_ui::ButtonAt(*t, std::string("ScrollRect/") + kOffer + "/GetManyCoinsButton"))
        button->AddListener([this] { OnGetManyCoinClick(); }, true);
}

void StorePanel::OnRegEvent() {
    // Each Add has its Remove in OnUnregEvent with the same object and method; keep the two lists
    // in step.
    PlayerSystem::EventRefreshStore.Add(this, &StorePanel::PlayerSystem_EventRefreshStore);
    PlayerSystem::EventRefreshCoin.Add(this, &StorePanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshLanguage.Add(this, &StorePanel::PlayerSystem_EventRefreshLanguage);
}

void StorePanel::OnUnregEvent() {
    PlayerSystem::EventRefreshStore.Remove(this, &StorePanel::PlayerSystem_EventRefreshStore);
    PlayerSystem::EventRefreshCoin.Remove(this, &StorePanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshLanguage.Remove(this, &StorePanel::PlayerSystem_EventRefreshLanguage);
}

void StorePanel::OnShow(const PanelArgs&) {
    itemType = Define::ItemType::Pencil;
    if (coin) coin->setText(Global::GetCoinText());
    // Loaded at the first opening and kept for later ones. It has to come before ShowItems starts,
    // which hands the cards a pointer to the atlas inside this member.
    if (!storeAtlas) storeAtlas = Global::LoadSpriteAtlas(kStoreAtlas);
    if (engine::ui::Text* amount = result_ui::TextAt(
            *t, std::string("ScrollRect/") + kOffer + "/GetManyCoinsButton/Count/Text")) {
        amount->setText(GlobalParams::Text(GlobalParamId::ManyCoinsVideoCoins));
    }
    // Sets isCountdown from the clock on every opening, since it isn't kept fresh while the store
    // is away.
    RefreshTime();
    startRoutine(ShowItems(itemType, true, 0));
    SetLanguage();
    SDKManager::GetInstance()->SetAnalytics("n_event_shop");
}

void StorePanel::OnUpdate() {
    // The polling ends by itself: once RefreshTime clears the flag it isn't called from here again
    // until an opening or a paid video sets it.
    if (isCountdown) RefreshTime();
}

void StorePanel::SetLanguage() {
    // In a language without texts here the labels keep what they show, sizes and position
    // included.
    if (PlayerSystem::Language != Define::Language::Chinese &&
        PlayerSystem::Language != Define::Language::English)
        return;
    bool english = PlayerSystem::Language == Define::Language::English;
    result_ui::SetText(title, 10036, english ? 36 : 56);
    result_ui::SetText(titleOutline, 10036, english ? 36 : 56);
    result_ui::SetText(getManyCoinText, 10040, english ? 24 : 36);
    if (getManyCoinText) getManyCoinText->node().setLocalPosition({-20, 20, 0});
}

engine::Routine StorePanel::ShowItems(int kind, bool isRefreshItem, int id) {
    auto list = GlobalConfig::GetItemListFromItemType(kind);
    if (list.empty()) co_return;  // the table is broken; there is nothing to grant or show
    // The first item is everyone's from the start, whatever the save says.
    PlayerSystem::SetItem(list.front()->ID, 1);
    // 0 means nothing has been chosen yet, so the item granted above is put in use. This comes
    // before the cards are filled, because SetContent reads the ID in use to mark its card.
    if (kind == Define::ItemType::Pencil && PlayerSystem::GetPencilUseId() == 0)
        PlayerSystem::SetPencilUseId(list.front()->ID);
    if (kind == Define::ItemType::Decoration && PlayerSystem::GetDecorationUseId() == 0)
        PlayerSystem::SetDecorationUseId(list.front()->ID);

    // Null when the atlas is absent; SetContent then leaves the frames and the video mark as they
    // are.
    const engine::render::SpriteAtlas* atlas = storeAtlas ? &*storeAtlas : nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        // Cards from earlier runs are filled again in place, and new ones are created only for the
        // rest. With 6 cards and 8 items, 6 are reused and 2 added.
        if (i < storeItems.size()) {
            storeItems[i]->node().setActive(true);
            storeItems[i]->SetContent(*list[i], kind, id, atlas);
            continue;
        }
        if (!grid) break;
        engine::Node* entry = world().instantiate(StoreItem::TemplatePath, &grid->node());
        if (!entry) break;  // the loader named the template
        entry->setLocalScale({1, 1, 1});
        entry->setLocalPosition({0, 0, 0});
        entry->setName("StoreItem");
        // The template may already carry the component; adding another would put two StoreItems on
        // one node.
        auto* storeItem = entry->get<StoreItem>();
        if (!storeItem) storeItem = entry->add<StoreItem>();
        storeItem->SetContent(*list[i], kind, id, atlas);
        storeItems.push_back(storeItem);
    }
    // Surplus cards are hidden, not destroyed, so a longer list can use them again. If creation
    // stopped early there are fewer cards than items and the loop doesn't run.
    for (size_t i = list.size(); i < storeItems.size(); ++i) storeItems[i]->node().setActive(false);

    if (!isRefreshItem) co_return;
    if (grid) {
        // Two cards share a row and an odd last card takes a row of its own: 7 items give
        // ceil(3.5) = 4 rows, and 4 * 302 + 30 = 1238 in height.
        float rows = std::ceil(static_cast<float>(list.size()) * 0.5f);
        grid->setSizeDelta({GridWidth, rows * RowHeight + GridExtraHeight});
    }
    if (scrollRect) {
        scrollRect->setNormalizedPosition({1, 1});
        // No bounce while the list jumps to its top...
        scrollRect->setElasticity(0);
    }
    // The zero elasticity has to last through a frame for the jump to settle; restoring it at once
    // would bring the bounce back.
    co_await engine::Wait::frames(1);
    // ...and the usual rubber band once it is there.
    if (scrollRect) scrollRect->setElasticity(Elasticity);
}

// Comes from a card's tap or purchase. All the cards are filled again, because one choice changes
// two of them: the card that gains the mark and the one that loses it.
void StorePanel::PlayerSystem_EventRefreshStore(int id) {
    startRoutine(ShowItems(itemType, false, id));
}

void StorePanel::PlayerSystem_EventRefreshCoin(float, float) {
    if (coin) Global::GetInstance()->RunningCoinEffect(coin);
}

void StorePanel::PlayerSystem_EventRefreshLanguage() {
    SetLanguage();
}

void StorePanel::RefreshTime() {
    engine::DateTime now = world().clock().nowLocal();
    // The end of the rest is worked out anew from the last paid time, so no separate deadline has
    // to be stored.
    engine::DateTime deadline = PlayerSystem::LastManyCoinTime.addSeconds(
        GlobalParams::Int(GlobalParamId::ManyCoinsWaitSeconds));
    // The difference is in microseconds and is cut to whole seconds: 90.4 s left gives 90. Since
    // llabs drops the sign, a deadline long past would also look like time left, so the test below
    // compares the two times as well.
    long long remaining = std::llabs((deadline - now).count()) / 1000000;
    // Under one whole second left would read 00:00:00: the offer is open again then.
    isCountdown = now < deadline && remaining > 0;
    if (getManyCoinMask) getManyCoinMask->setActive(isCountdown);
    if (!isCountdown || !countdown) return;
    std::string left = Global::ConvertToTimeString(static_cast<int>(remaining));
    // The word order differs: the label stands before the time in English and after it in Chinese.
    if (PlayerSystem::Language == Define::Language::English) {
        countdown->setText(LanguageText(10039) + " " + left);
    } else if (PlayerSystem::Language == Define::Language::Chinese) {
        countdown->setText(left + LanguageText(10039));
    }
}

void StorePanel::OnCloseClick() {
    UIManager::ClosePanel<StorePanel>();
}

void StorePanel::OnCoinClick() {
    UIManager::ShowPanel<GetCoinPanel>();
}

void StorePanel::OnGetManyCoinClick() {
    // The mask covers the offer while it rests; this check holds even if a tap gets through.
    if (isCountdown) return;
    RewardVideo request;
    request.rewardName = "Coin";
    request.rewardNum = GlobalParams::Int(GlobalParamId::ManyCoinsVideoCoins);
    // The advert may end after this scene has gone; then there is nothing to pay through.
    engine::NodeRef self = node().ref();
    SDKManager::GetInstance()->ShowRewardsVideoAd(request.ToJson(), [self] {
        if (engine::Node* n = self.get()) {
            if (auto* panel = n->get<StorePanel>()) panel->OnWatchVideoFinished();
        }
    });
}

void StorePanel::OnWatchVideoFinished() {
    // The flag is only kept fresh while the store is on screen; the clock decides.
    RefreshTime();
    // Two videos may have been asked for before the first one ended. The first end stamps the
    // time, so the second finds the countdown running and pays nothing.
    if (isCountdown) return;
    // Stamped before the reward panel opens, so the offer is already resting when the coins are
    // shown.
    PlayerSystem::LastManyCoinTime = world().clock().nowLocal();
    PlayerSystem::SetLastManyCoinTime(PlayerSystem::LastManyCoinTime);
    UIManager::ShowPanel<GetPanel>(
        {Define::RewardType::Coin, GlobalParams::Int(GlobalParamId::ManyCoinsVideoCoins)});
    // Puts the mask on at once and sets isCountdown again, which starts the ticking in OnUpdate.
    RefreshTime();
    SDKManager* sdk = SDKManager::GetInstance();
    if (itemType == Define::ItemType::Pencil) {
        sdk->SetAnalytics("n_video_event_shop_pen");
        // Counted up before the name is built, so the first video is reported as
        // "n_video1_shop_pen" beside the uncounted event. Decorations keep a counter of their own.
        PlayerSystem::StoreWatchVideoFromPencilTimes += 1;
        PlayerSystem::SetStoreWatchVideoFromPencilTimes(
            PlayerSystem::StoreWatchVideoFromPencilTimes);
        sdk->SetAnalytics("n_video" + std::to_string(PlayerSystem::StoreWatchVideoFromPencilTimes) +
                          "_shop_pen");
    } else if (itemType == Define::ItemType::Decoration) {
        sdk->SetAnalytics("n_video_event_shop_decoration");
        PlayerSystem::StoreWatchVideoFromDecorationTimes += 1;
        PlayerSystem::SetStoreWatchVideoFromDecorationTimes(
            PlayerSystem::StoreWatchVideoFromDecorationTimes);
        sdk->SetAnalytics("n_video" +
                          std::to_string(PlayerSystem::StoreWatchVideoFromDecorationTimes) +
                          "_shop_decoration");
    }
}
