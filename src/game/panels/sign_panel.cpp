/*
 * Runs the daily sign-in: it shows a row of rewards, hands out the current one and records the
 * progress. OnShow reads the stored state and works out signList, signDays, isReceivedToday and
 * nowSign, which the other methods rely on. The get handlers check CanTake, and once a reward is
 * given they open GetPanel and call RefreshSign, which advances the stored count and runs OnShow
 * again. The tripled reward goes through a video advert first, so it is checked a second time when
 * the advert ends.
 */
#include "game/panels/sign_panel.h"

#include <algorithm>
#include <any>
#include <string>

#include "engine/core/node.h"
#include "engine/platform/clock.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/config/global_config.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/panels/get_coin_panel.h"
#include "game/panels/get_panel.h"
#include "game/panels/setup_panel.h"
#include "game/panels/sign_item.h"
#include "game/services/global.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/link_button.h"
#include "game/ui/ui_manager.h"

namespace {

bool IsCoinOrHint(int rewardType) {
    return rewardType == Define::RewardType::Coin || rewardType == Define::RewardType::Hint;
}

void SetShown(ButtonEffect* button, bool shown) {
    if (button) button->node().setActive(shown);
}

}  // namespace

void SignPanel::OnAwake() {
    using result_ui::TextAt;
    for (int i = 0; i < DayCount; ++i) {
        // Nodes count from 1 and cells from 0, so cell 0 is Days/1. A SignItem already on the node
        // is used before a new one is added.
        engine::Node* day = t->find("Days/" + std::to_string(i + 1));
        if (!day) continue;
        signItems[static_cast<size_t>(i)] =
            day->get<SignItem>() ? day->get<SignItem>() : day->add<SignItem>();
    }
    title = TextAt(*t, "Title");
    titleOutline = TextAt(*t, "TitleOutline");
    coin = TextAt(*t, "CoinButton/Text");
    received = t->find("Received");
    receivedText = TextAt(*t, "Received/Text");
    receivedTextOutline = TextAt(*t, "Received/TextOutline");
    getButton = result_ui::ButtonAt(*t, "GetButton");
    getText = TextAt(*t, "GetButton/Text");
    getTextOutline = TextAt(*t, "GetButton/TextOutline");
    trebleGetButton = result_ui::ButtonAt(*t, "TrebleGetButton");
    trebleGetText = TextAt(*t, "TrebleGetButton/Text");
    trebleGetTextOutline = TextAt(*t, "TrebleGetButton/TextOutline");
    singleGetButton = result_ui::ButtonAt(*t, "SingleGetButton");
    // This caption sits on the button's own node, not on a child as with the other two get
    // buttons.
    singleGetText = singleGetButton ? singleGetButton->node().get<engine::ui::Text>() : nullptr;

    auto bind = [this](ButtonEffect* button, void (SignPanel::*click)()) {
        if (button) button->AddListener([this, click] { (this->*click)(); }, true);
    };
    bind(getButton, &SignPanel::OnGetClick);
    bind(trebleGetButton, &SignPanel::OnTrebleGetClick);
    bind(singleGetButton, &SignPanel::OnSingleGetClick);
    bind(result_ui::ButtonAt(*t, "CloseButton"), &SignPanel::OnCloseClick);
    bind(result_ui::ButtonAt(*t, "CoinButton"), &SignPanel::OnCoinClick);
}

void SignPanel::OnRegEvent() {
    PlayerSystem::EventRefreshLanguage.Add(this, &SignPanel::PlayerSystem_EventRefreshLanguage);
    PlayerSystem::EventRefreshCoin.Add(this, &SignPanel::PlayerSystem_EventRefreshCoin);
}

void SignPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshLanguage.Remove(this, &SignPanel::PlayerSystem_EventRefreshLanguage);
    PlayerSystem::EventRefreshCoin.Remove(this, &SignPanel::PlayerSystem_EventRefreshCoin);
}

void SignPanel::OnShow(const PanelArgs& args) {
    // The setup panel follows on close unless the first argument is a bool that says false; an
    // argument of another type is ignored.
    isShowSetup = true;
    if (!args.empty()) {
        if (const auto* flag = std::any_cast<bool>(&args.front())) isShowSetup = *flag;
    }
    SetLanguage();

    bool firstLoopDone = PlayerSystem::GetCompleteFirstSevenDaysSign();
    signList = GlobalConfig::GetSignListFromLoopType(
        firstLoopDone ? Define::LoopType::OtherSevenDays : Define::LoopType::FirstSevenDays);
    // The count is read in two ways. Once today's reward is taken it includes today; before that
    // it is the index of the next reward. With 3 stored, nowSign is entry 2 after taking and entry
    // 3 before.
    signDays = PlayerSystem::GetSignDays();
    isReceivedToday = PlayerSystem::GetIsReceivedToday();
    nowSign = nullptr;

    if (isReceivedToday) {
        // A reward taken today means a count of at least one, so a lower value is raised and
        // stored. This also keeps the index below from going negative.
        if (signDays < 1) {
            signDays = 1;
            PlayerSystem::SetSignDays(signDays);
        }
        // A count beyond the row (a damaged store) shows the row's last day as taken.
        int shown = std::min<int>(signDays, static_cast<int>(signList.size()));
        if (shown >= 1) nowSign = signList[static_cast<size_t>(shown - 1)];
        if (received) received->setActive(true);
        SetShown(getButton, false);
        SetShown(trebleGetButton, false);
        SetShown(singleGetButton, false);
    } else {
        // As an index into seven days the count may run from 0 to 6. A finished row (7) or a value
        // out of range starts again at 0.
        if (signDays < 1 || signDays > 6) {
            // The day after the seventh reward of the first loop: the second loop begins.
            if (!firstLoopDone && signDays > 6) {
                PlayerSystem::SetCompleteFirstSevenDaysSign(true);
                // The list fetched above belongs to the first loop, so it must be replaced before
                // nowSign is taken from it.
                signList = GlobalConfig::GetSignListFromLoopType(Define::LoopType::OtherSevenDays);
            }
            signDays = 0;
            PlayerSystem::SetSignDays(0);
        }
        // If the list is too short for the count, nowSign stays null, which hides all three get
        // buttons and makes CanTake refuse.
        if (signDays < static_cast<int>(signList.size()))
            nowSign = signList[static_cast<size_t>(signDays)];
        if (received) received->setActive(false);
        // An item has one plain get button, while coins and hints offer a choice between the
        // single and the tripled amount.
        bool item = nowSign && nowSign->rewardType == Define::RewardType::Item;
        bool coinOrHint = nowSign && IsCoinOrHint(nowSign->rewardType);
        SetShown(getButton, item);
        SetShown(trebleGetButton, coinOrHint);
        SetShown(singleGetButton, coinOrHint);
    }

    FillDays();
    if (coin) coin->setText(std::to_string(PlayerSystem::Coins));
    SDKManager::GetInstance()->SetAnalytics("n_event_sign");
}

void SignPanel::FillDays() {
    int rowLength = static_cast<int>(signList.size());
    // With 3 stored, the highlight is on cell 2 after taking and on cell 3 before, while cells 0
    // to 2 are ticked in both cases.
    int today = isReceivedToday ? std::min(signDays, rowLength) - 1 : signDays;
    for (size_t i = 0; i < signItems.size(); ++i) {
        SignItem* item = signItems[i];
        if (!item) continue;
        int index = static_cast<int>(i);
        if (i < signList.size()) item->SetContent(*signList[i], signDays, index);
        item->SetToday(index == today);
    }
}

void SignPanel::SetLanguage() {
    if (PlayerSystem::Language != Define::Language::English &&
        PlayerSystem::Language != Define::Language::Chinese)
        return;
    bool english = PlayerSystem::Language == Define::Language::English;
    using result_ui::SetText;
    SetText(title, 10008, english ? 32 : 55);
    SetText(titleOutline, 10008, english ? 32 : 55);
    SetText(trebleGetText, 10010, english ? 36 : 48);
    SetText(trebleGetTextOutline, 10010, english ? 36 : 48);
    SetText(singleGetText, 10011, 28);
    // The single get is quiet text under the video offer: underlined so it reads as a tap.
    LinkButton::RecreateOn(singleGetText);
    SetText(getText, 10011, english ? 36 : 48);
    SetText(getTextOutline, 10011, english ? 36 : 48);
    SetText(receivedText, 10012, english ? 36 : 48);
    SetText(receivedTextOutline, 10012, english ? 36 : 48);
}

void SignPanel::RefreshSign() {
    int days = PlayerSystem::GetSignDays() + 1;
    // The seventh reward stores 7 and not 0, because OnShow needs to find a count above 6 on the
    // next untaken day to mark the first loop as complete.
    PlayerSystem::SetSignDays(days >= 8 ? 0 : days);
    PlayerSystem::SetLastSignTime(GameHost::Clock().nowLocal());
    PlayerSystem::OnRefreshSign();
    // OnShow reads back what was just stored and sets nowSign anew, so callers must be done with
    // nowSign before they call RefreshSign.
    OnShow({isShowSetup});
}

bool SignPanel::CanTake(bool itemReward) const {
    if (isReceivedToday || !nowSign) return false;
    return itemReward ? nowSign->rewardType == Define::RewardType::Item
                      : IsCoinOrHint(nowSign->rewardType);
}

void SignPanel::OnSingleGetClick() {
    if (!CanTake(false)) return;
    const ServerBase::Config::Sign& sign = *nowSign;
    if (sign.rewardType == Define::RewardType::Hint) {
        PlayerSystem::FreeHintTimes += sign.rewardValue;
        PlayerSystem::SetFreeHintTimes(PlayerSystem::FreeHintTimes);
        PlayerSystem::OnRefreshFreeHintTimes();
    }
    // Coins are paid by the reward panel itself.
    UIManager::ShowPanel<GetPanel>({sign.rewardType, sign.rewardValue});
    RefreshSign();
    SDKManager::GetInstance()->SetAnalytics("n_event_sign_get");
}

void SignPanel::OnTrebleGetClick() {
    if (!CanTake(false)) return;
    // Remembers which reward the advert was started for, so that its end can be matched against
    // the reward then on offer.
    videoSign = nowSign;
    RewardVideo request;
    request.rewardName = nowSign->rewardType == Define::RewardType::Hint ? "FreeHintTimes" : "Coin";
    // A reward of 20 is announced as 60. OnWatchVideoFinished works out the same product for the
    // payment, so the two factors must stay equal.
    request.rewardNum = 3 * nowSign->rewardValue;
    // The advert may end after this scene has gone; then there is no panel to pay through.
    engine::NodeRef self = node().ref();
    SDKManager::GetInstance()->ShowRewardsVideoAd(request.ToJson(), [self] {
        if (engine::Node* n = self.get()) {
            if (auto* panel = n->get<SignPanel>()) panel->OnWatchVideoFinished();
        }
    });
}

void SignPanel::OnWatchVideoFinished() {
    // The state may have moved on during the advert: if the reward has been taken or nowSign is a
    // different one, nothing is paid.
    if (!CanTake(false) || nowSign != videoSign) return;
    // Cleared before paying, so a repeated finish call fails the comparison above: CanTake demands
    // a nowSign that is not null.
    videoSign = nullptr;
    const ServerBase::Config::Sign& sign = *nowSign;
    int value = 3 * sign.rewardValue;
    if (sign.rewardType == Define::RewardType::Hint) {
        PlayerSystem::FreeHintTimes += value;
        PlayerSystem::SetFreeHintTimes(PlayerSystem::FreeHintTimes);
        PlayerSystem::OnRefreshFreeHintTimes();
    }
    UIManager::ShowPanel<GetPanel>({sign.rewardType, value});
    RefreshSign();
    SDKManager::GetInstance()->SetAnalytics("n_video_event_sign");
    // Runs after RefreshSign, so the count includes the reward just paid: the first day is
    // reported as n_video_1days_treble.
    SDKManager::GetInstance()->SetAnalytics(
        "n_video_" + std::to_string(PlayerSystem::GetSignDays()) + "days_treble");
}

void SignPanel::OnGetClick() {
    if (!CanTake(true)) return;
    // Here rewardValue names the item, where for coins and hints it is an amount.
    PlayerSystem::SetItem(nowSign->rewardValue, 1);
    UIManager::ShowPanel<GetPanel>({nowSign->rewardType, nowSign->rewardValue});
    RefreshSign();
}

void SignPanel::OnCoinClick() {
    UIManager::ShowPanel<GetCoinPanel>();
}

void SignPanel::OnCloseClick() {
    UIManager::ClosePanel<SignPanel>();
    if (isShowSetup) UIManager::ShowPanel<SetupPanel>();
}

void SignPanel::PlayerSystem_EventRefreshLanguage() {
    SetLanguage();
    // The captions of the days follow too, not only the panel's own texts.
    FillDays();
}

void SignPanel::PlayerSystem_EventRefreshCoin(float, float) {
    // The event's two numbers are not used; the effect is given only the text to work on.
    if (coin) Global::GetInstance()->RunningCoinEffect(coin);
}
