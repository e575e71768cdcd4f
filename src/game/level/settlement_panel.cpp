/*
 * Shows the result of a won level, pays coins for newly earned stars and leads on to the next
 * level, a retry or the level menu. OnAwake looks up the nodes, and OnShow works out the payout,
 * stores it and may raise the highest open level. The payout stays in coins[0], which the
 * double-coins button pays a second time after an advert: OnDoubleGetCoinsClick,
 * OnWatchVideoFinished and OnCoinFlyComplete run in that order. Star rewards belong to the level
 * of the active scene, while progress to the next level goes by PlayerSystem::CurrentLevel.
 */
#include "game/level/settlement_panel.h"

#include <cmath>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/core/change_events.h"
#include "game/core/player_system.h"
#include "game/level/result_texts.h"
#include "game/panels/dial_panel.h"
#include "game/panels/get_coin_panel.h"
#include "game/panels/sign_panel.h"
#include "game/panels/tip_panel.h"
#include "game/services/global.h"
#include "game/services/mdebug.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"
#include "game/ui/button_effect.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"

namespace {

const ServerBase::Config::Level* LevelRecord(int id) {
    auto it = ServerBase::Config::Conf::Level.find(id);
    return it == ServerBase::Config::Conf::Level.end() ? nullptr : &it->second;
}

// Coins for stars `from + 1` up to `to` of a level.
int StarCoins(const ServerBase::Config::Level& level, int from, int to) {
    // Going from 1 star to 3 adds golden2 and golden3. When `to` is not above `from` the loop does
    // not run and the sum is 0.
    int sum = 0;
    for (int star = from + 1; star <= to && star <= 3; ++star) {
        sum += star == 1 ? level.golden1 : star == 2 ? level.golden2 : level.golden3;
    }
    return sum;
}

}  // namespace

void SettlementPanel::OnAwake() {
    using result_ui::ButtonAt;
    using result_ui::TextAt;
    // A layout may lack some of these nodes; their pointers then stay null, which is why the other
    // methods test them before use.
    nextLevelButton = ButtonAt(*t, "NextLevelButton");
    if (engine::Node* n = t->find("NextLevelButton")) nextLevelImage = n->get<engine::ui::Image>();
    nextLevelText = TextAt(*t, "NextLevelButton/Text");
    nextLevelTextOutline = TextAt(*t, "NextLevelButton/TextOutline");
    replayButton = ButtonAt(*t, "ReplayButton");
    doubleGetCoinsButton = ButtonAt(*t, "DoubleGetCoinsButton");
    doubleGetCoinsText = TextAt(*t, "DoubleGetCoinsButton/Text");
    doubleGetCoinsTextOutline = TextAt(*t, "DoubleGetCoinsButton/TextOutline");
    chapterButton = ButtonAt(*t, "ChapterButton");
    addCoinGameObejct = t->find("AddCoin");
    addCoinText = TextAt(*t, "AddCoin/Text");
    // The resting place OnUpdate swings around. Adding the swing to the current position instead
    // would make the label drift.
    if (addCoinGameObejct) addCoinLocalPosition = addCoinGameObejct->localPosition();
    coinTrans = t->find("CoinButton");
    coinText = TextAt(*t, "CoinButton/Text");
    coinImage = t->find("CoinButton/Coin");
    coinGo = t->find("Coin");
    coin = TextAt(*t, "Coin/Text");
    title = TextAt(*t, "Title");
    for (size_t i = 0; i < stars.size(); ++i) {
        // Star nodes are numbered from 0, so Star0 stands for the first star.
        if (engine::Node* n = t->find("Stars/Star" + std::to_string(i)))
            stars[i] = n->get<engine::ui::Image>();
    }
    if (nextLevelButton) nextLevelButton->AddListener([this] { OnNextLevelClick(); }, true);
    if (replayButton) replayButton->AddListener([this] { OnRetryClick(); }, true);
    if (doubleGetCoinsButton)
        doubleGetCoinsButton->AddListener([this] { OnDoubleGetCoinsClick(); }, true);
    if (chapterButton) chapterButton->AddListener([this] { OnChapterClick(); }, true);
    if (auto* button = ButtonAt(*t, "CoinButton"))
        button->AddListener([this] { OnCoinClick(); }, true);
}

void SettlementPanel::OnRegEvent() {
    // Each Add here needs the matching Remove in OnUnregEvent, with the same object and method, or
    // the event would keep calling a panel that has gone.
    PlayerSystem::EventRefreshCoin.Add(this, &SettlementPanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshLanguage.Add(this,
                                           &SettlementPanel::PlayerSystem_EventRefreshLanguage);
}

void SettlementPanel::OnUnregEvent() {
    PlayerSystem::EventRefreshCoin.Remove(this, &SettlementPanel::PlayerSystem_EventRefreshCoin);
    PlayerSystem::EventRefreshLanguage.Remove(this,
                                              &SettlementPanel::PlayerSystem_EventRefreshLanguage);
}

void SettlementPanel::OnShow(const PanelArgs&) {
    // Once a run: a player who has not taken today's reward is reminded after a win, not
    // after every win.
    if (!PlayerSystem::GetIsReceivedToday() && !PlayerSystem::IsShowSignPanel) {
        PlayerSystem::IsShowSignPanel = true;
        UIManager::ShowPanel<SignPanel>({false});
    }
    if (coinText) coinText->setText(Global::GetCoinText());
    for (size_t i = 0; i < stars.size(); ++i) {
        // With 2 stars, Star0 and Star1 are shown and Star2 is hidden.
        if (stars[i])
            stars[i]->node().setActive(PlayerSystem::CurrentLevelStars > static_cast<int>(i));
    }

    int levelId = result_ui::ActiveSceneLevel(world());
    // Must be read before SetStar below stores the new result; afterwards the old and new stars
    // would be equal and nothing would be paid.
    int best = PlayerSystem::GetStar(levelId);
    const ServerBase::Config::Level* level = LevelRecord(levelId);
    if (best < PlayerSystem::CurrentLevelStars) {
        // Pays just the improvement: a level won with 1 star before and 3 now gives the coins of
        // stars 2 and 3. Without a level record the payout is 0, but the stars are still stored.
        coins[0] = level ? StarCoins(*level, best, PlayerSystem::CurrentLevelStars) : 0;
        if (coinGo) coinGo->setActive(true);
        if (coin) coin->setText(std::to_string(coins[0]));
        if (doubleGetCoinsButton) {
            doubleGetCoinsButton->node().setActive(true);
            doubleGetCoinsButton->setInteractable(true);
        }
        if (addCoinGameObejct) addCoinGameObejct->setActive(true);
        if (addCoinText) {
            // Appended: `"+" + to_string(n)` trips GCC 12's -Wrestrict at -O2.
            std::string label = "+";
            label += std::to_string(coins[0]);
            addCoinText->setText(label);
        }
        PlaceButtons(kButtonsLowY);
        // Storing the stars is what stops a second payout: the next time this level is shown with
        // the same stars, the other branch runs.
        PlayerSystem::SetStar(std::to_string(levelId), PlayerSystem::CurrentLevelStars);
        PlayerSystem::Coins += coins[0];
        PlayerSystem::SetCoins(PlayerSystem::Coins);
        // Passes the totals before and after the payout: 100 coins plus a payout of 30 gives 100
        // and 130.
        PlayerSystem::OnRefreshCoin(static_cast<float>(PlayerSystem::Coins - coins[0]),
                                    static_cast<float>(PlayerSystem::Coins));
    } else {
        // Stars are never lowered, and stars earned before pay nothing again.
        coins[0] = 0;
        // Also undoes what an earlier showing with a payout may have left visible.
        if (coinGo) coinGo->setActive(false);
        if (doubleGetCoinsButton) doubleGetCoinsButton->node().setActive(false);
        if (addCoinGameObejct) addCoinGameObejct->setActive(false);
        PlaceButtons(kButtonsHighY);
    }

    isCanEnterNextLevel =
        PlayerSystem::CurrentLevel < static_cast<int>(ServerBase::Config::Conf::Level.size());
    if (nextLevelButton) nextLevelButton->setInteractable(isCanEnterNextLevel);
    if (nextLevelImage) nextLevelImage->setMaterial(isCanEnterNextLevel ? "" : "Materials/Gray");

    const auto& table = ServerBase::Config::Conf::Level;
    // An empty table gives 0, which keeps the step below from raising the highest level.
    int lastId = table.empty() ? 0 : table.rbegin()->first;
    const ServerBase::Config::Level* current = LevelRecord(PlayerSystem::CurrentLevel);
    // Applies only when the highest open level is still the current one. If GlassFill::SetMaxLevel
    // has already moved it from 7 to 8, level 7 no longer matches and one win does not open two
    // levels. Unlike that method, this check runs after the win's stars are stored, and it also
    // accepts a section that is unlocked.
    if (PlayerSystem::CurrentLevel == PlayerSystem::MaxLevel &&
        PlayerSystem::CurrentLevel < lastId &&
        ((current && PlayerSystem::GetSectionUnlock(current->fromSection)) ||
         PlayerSystem::CheckStarEnough().first)) {
        PlayerSystem::MaxLevel += 1;
        PlayerSystem::SetMaxLevel(PlayerSystem::MaxLevel);
    }
    SetLanguage();
}

void SettlementPanel::OnUpdate() {
    // Radians grow by one per second, so a full swing takes about 6.3 s. `speed` sets the height
    // of the swing, not its pace.
    radian += static_cast<float>(world().time().delta);
    if (addCoinGameObejct && addCoinGameObejct->activeSelf()) {
        addCoinGameObejct->setLocalPosition(addCoinLocalPosition +
                                            engine::Vec3{0, std::sin(radian) * speed, 0});
    }
}

void SettlementPanel::SetLanguage() {
    bool english = PlayerSystem::Language == Define::Language::English;
    if (const ServerBase::Config::Level* level = LevelRecord(result_ui::ActiveSceneLevel(world()));
        level && title) {
        title->setText(english ? level->levelEnglishName : level->levelName);
        title->setFontSize(english ? 30 : 40);
    }
    // Each label is a text plus a separate outline text; both need the same id and size or they
    // would no longer line up.
    int size = english ? 40 : 48;
    result_ui::SetText(doubleGetCoinsText, 10034, size);
    result_ui::SetText(doubleGetCoinsTextOutline, 10034, size);
    result_ui::SetText(nextLevelText, 10035, size);
    result_ui::SetText(nextLevelTextOutline, 10035, size);
}

void SettlementPanel::PlayerSystem_EventRefreshCoin(float, float) {
    if (coinText) coinText->setText(Global::GetCoinText());
}

void SettlementPanel::PlayerSystem_EventRefreshLanguage() {
    SetLanguage();
}

void SettlementPanel::OnNextLevelClick() {
    // Checks run in order: a next level exists, there is energy, then the stars suffice or the
    // section is unlocked. The first that fails decides which tip appears, if any.
    if (!isCanEnterNextLevel) return;
    if (PlayerSystem::Energy <= 0) {
        PlayerSystem::Energy = 0;
        world().log().info("SettlementPanel: no energy for the next level: tip LackEnergy");
        UIManager::ShowPanel<TipPanel>({Define::TipType::LackEnergy});
        return;
    }
    // Asked again at the click instead of kept from OnShow, so stars or a section gained while the
    // panel is open count.
    auto [enough, section] = PlayerSystem::CheckStarEnough();
    if (enough || PlayerSystem::GetSectionUnlock(section)) {
        if (isClickNextButton) return;
        // Set before the level number changes, so a second click during the transition cannot skip
        // a level.
        isClickNextButton = true;
        PlayerSystem::CurrentLevel += 1;
        PlayerSystem::FailTimes = 0;
        // Loads the scene after this one in build order, so level scenes must follow each other
        // there in the order of their ids; otherwise CurrentLevel and the loaded scene would
        // disagree.
        SceneTransitionPanel::GetInstance()->In(world().sceneBuildIndex() + 1, true);
        if (nextLevelButton) nextLevelButton->setInteractable(false);
        return;
    }
    world().log().info("SettlementPanel: not enough stars for section " + std::to_string(section) +
                       ": tip StarNotEnough");
    UIManager::ShowPanel<TipPanel>({Define::TipType::StarNotEnough, section});
}

void SettlementPanel::OnRetryClick() {
    // Reloads the active scene by name and leaves CurrentLevel as it is.
    SceneTransitionPanel::GetInstance()->In(world().sceneName(), false);
}

void SettlementPanel::OnDoubleGetCoinsClick() {
    RewardVideo request;
    request.rewardName = "DoubleGetCoins";
    // Names the amount the advert is worth; the coins themselves are added in
    // OnWatchVideoFinished.
    request.rewardNum = coins[0];
    engine::NodeRef self = node().ref();
    SDKManager::GetInstance()->ShowRewardsVideoAd(request.ToJson(), [self] {
        // The advert may end after the panel's scene has gone.
        if (engine::Node* n = self.get()) {
            if (auto* panel = n->get<SettlementPanel>()) panel->OnWatchVideoFinished();
        }
    });
}

void SettlementPanel::OnWatchVideoFinished() {
    // Lets the bonus through once and only when there was a payout, even if the advert's callback
    // comes twice.
    if (isDoubled || coins[0] <= 0) return;
    isDoubled = true;
    if (doubleGetCoinsButton) doubleGetCoinsButton->setInteractable(false);
    // Adds the same amount again, so a payout of 30 becomes 60 in total. The coins are stored
    // before the animation starts, so leaving the scene while they fly does not lose them.
    PlayerSystem::Coins += coins[0];
    PlayerSystem::SetCoins(PlayerSystem::Coins);
    engine::NodeRef self = node().ref();
    Global* global = Global::GetInstance();
    // The routine is started on Global, not on this panel, so its end may come after the panel has
    // gone; the callback therefore looks the panel up again through the node reference.
    global->startRoutine(
        global->FlyCoin(coinTrans, coinImage, coinText, coins[0], PlayerSystem::Coins, [self] {
            if (engine::Node* n = self.get()) {
                if (auto* panel = n->get<SettlementPanel>()) panel->OnCoinFlyComplete();
            }
        }));
    SDKManager::GetInstance()->SetAnalytics("n_video_get");
}

void SettlementPanel::OnCoinFlyComplete() {
    // Ends in the layout OnShow uses when nothing is paid: no double button, no added-coins label,
    // and the lower buttons in the high position.
    if (nextLevelButton) nextLevelButton->node().setActive(true);
    if (replayButton) replayButton->node().setActive(true);
    if (doubleGetCoinsButton) doubleGetCoinsButton->node().setActive(false);
    if (addCoinGameObejct) addCoinGameObejct->setActive(false);
    PlaceButtons(kButtonsHighY);
}

void SettlementPanel::OnCoinClick() {
    UIManager::ShowPanel<GetCoinPanel>();
}

void SettlementPanel::OnChapterClick() {
    // Both flags are set before the transition is requested, so they already hold when the menu
    // scene loads.
    PlayerSystem::IsBattleScene = false;
    PlayerSystem::IsShowLastSection = false;
    SceneTransitionPanel::GetInstance()->In("LevelMenu", false);
}

void SettlementPanel::OnDialClick() {
    UIManager::ShowPanel<DialPanel>({false});
    SDKManager::GetInstance()->SetAnalytics("n_hard_spin");
}

void SettlementPanel::PlaceButtons(float y) {
    // Moves just the replay and chapter buttons; the next-level button keeps its place from the
    // layout.
    if (replayButton) replayButton->node().setLocalPosition({kReplayX, y, 0});
    if (chapterButton) chapterButton->node().setLocalPosition({kChapterX, y, 0});
}
