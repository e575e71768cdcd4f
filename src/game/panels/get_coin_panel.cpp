/*
 * Offers coins for a rewarded video and hands the payout on to the reward panel. The confirm
 * button requests the video, the completion callback finds this panel again through a node
 * reference, and OnWatchVideoFinished opens GetPanel, which adds the coins to the purse. No
 * balance changes here: the coin text is set on show and afterwards follows EventRefreshCoin.
 */
#include "game/panels/get_coin_panel.h"

#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/config/define.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/panels/get_panel.h"
#include "game/services/global.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"
#include "game/ui/ui_manager.h"

void GetCoinPanel::OnAwake() {
    using result_ui::TextAt;
    title = TextAt(*t, "Title");
    titleOutline = TextAt(*t, "TitleOutline");
    subTitle = TextAt(*t, "SubTitle");
    confirm = TextAt(*t, "ConfirmButton/Text");
    confirmOutline = TextAt(*t, "ConfirmButton/TextOutline");
    coin = TextAt(*t, "Coin/Text");
    count = TextAt(*t, "Count/Text");
    if (auto* button = t->findComponent<engine::ui::Button>("ConfirmButton"))
        button->onClick().add([this] { OnConfirmClick(); });
    if (auto* button = t->findComponent<engine::ui::Button>("CloseButton"))
        button->onClick().add([this] { OnCloseClick(); });
}

// Registration and removal must name the same object and method. PlayerSystem's events do not
// belong to this panel, so an entry left behind would still point at it after it is gone.
void GetCoinPanel::OnRegEvent() {
    PlayerSystem::EventRefreshCoin.Add(this, &GetCoinPanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshLanguage.Add(this, &GetCoinPanel::PlayerSystem_EventRefreshLanguage);
}

void GetCoinPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshCoin.Remove(this, &GetCoinPanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshLanguage.Remove(this,
                                              &GetCoinPanel::PlayerSystem_EventRefreshLanguage);
}

void GetCoinPanel::OnShow(const PanelArgs&) {
    SetLanguage();
    if (coin) coin->setText(Global::GetCoinText());
    if (count) count->setText(GlobalParams::Text(GlobalParamId::VideoCoins));
}

// Leaves the texts as they are while the language is None. Each text and its outline take the same
// ID and number so the pair stays matched; change both together.
void GetCoinPanel::SetLanguage() {
    if (PlayerSystem::Language == Define::Language::None) return;
    bool english = PlayerSystem::Language == Define::Language::English;
    result_ui::SetText(title, 10016, english ? 32 : 55);
    result_ui::SetText(titleOutline, 10016, english ? 32 : 55);
    result_ui::SetText(subTitle, 10017, english ? 28 : 40);
    result_ui::SetText(confirm, 10014, english ? 40 : 48);
    result_ui::SetText(confirmOutline, 10014, english ? 40 : 48);
}

void GetCoinPanel::OnConfirmClick() {
    RewardVideo request;
    request.rewardName = "Coin";
    // The count on show, this request and the payout in OnWatchVideoFinished all read VideoCoins,
    // which keeps the amount offered and the amount paid in step.
    request.rewardNum = GlobalParams::Int(GlobalParamId::VideoCoins);
    // The advert may end after this scene has gone; then there is no panel to pay through.
    engine::NodeRef self = node().ref();
    SDKManager::GetInstance()->ShowRewardsVideoAd(request.ToJson(), [self] {
        if (engine::Node* n = self.get()) {
            if (auto* panel = n->get<GetCoinPanel>()) panel->OnWatchVideoFinished();
        }
    });
    // Sent with each request, whether or not the video is later finished.
    SDKManager::GetInstance()->SetAnalytics("n_video_event_coin");
}

void GetCoinPanel::OnWatchVideoFinished() {
    UIManager::ShowPanel<GetPanel>(
        {Define::RewardType::Coin, GlobalParams::Int(GlobalParamId::VideoCoins)});
}

void GetCoinPanel::OnCloseClick() {
    UIManager::ClosePanel<GetCoinPanel>();
}

void GetCoinPanel::PlayerSystem_EventRefreshCoin(float, float) {
    if (coin) Global::GetInstance()->RunningCoinEffect(coin);
}

void GetCoinPanel::PlayerSystem_EventRefreshLanguage() {
    SetLanguage();
}
