/*
 * Plays what follows a won level: the offer to make up missing stars, the result with its coins
 * and buttons, and the panels and adverts reached from there. ResultRun starts a level, reports a
 * win through GlassFill::ShowSettlement and finds the panels under the manager's node. Three stars
 * lead straight to the result; fewer lead to the offer first, and its skip or finished video goes
 * on to the result. start must come before win, since it makes the fill and sets the coin rewards.
 * Progress is held in PlayerSystem's static state, which the tests read back after the panels have
 * acted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/level/glass_fill.h"
#include "game/level/settlement_panel.h"
#include "game/level/supplement_stars_panel.h"
#include "game/panels/dial_panel.h"
#include "game/panels/sign_panel.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"
#include "level_fixture.h"

namespace {

using ServerBase::Config::Conf;

// A won level over the shipped tables, with star rewards of 10, 20 and 30 coins.
struct ResultRun {
    game_testing::LevelFixture level;
    GlassFill* fill = nullptr;

    void start(int levelId = 1, int storedStars = 0) {
        level.startLevel(levelId, [&] {
            for (auto& [id, row] : Conf::Level) {
                row.golden1 = 10;
                row.golden2 = 20;
                row.golden3 = 30;
            }
            // With storedStars at 0 no star is written here, so a win pays from the first star on.
            if (storedStars > 0) PlayerSystem::SetStar(std::to_string(levelId), storedStars);
            // Brings the static coin count in line with the stored one, which coinsGained
            // measures.
            PlayerSystem::Coins = PlayerSystem::GetCoin();
        });
        engine::Node* n = level.world->createNode("ResultGlass");
        fill = n->add<GlassFill>();
        level.frames(1);
        // Drops what the start sent to the bridge, so the tests look only at calls made from the
        // result on.
        level.bridge.clear();
    }
    // The result as the glass gives it, with this attempt's stars.
    void win(int stars) {
        // ShowSettlement is called directly here, without water filling the glass, so the pass
        // flag and the stars are set by hand first.
        PlayerSystem::IsPassCurrentLevel = true;
        PlayerSystem::CurrentLevelStars = stars;
        fill->ShowSettlement();
        level.frames(1);
    }
    // The panel's object if it was ever made; looking does not open it.
    engine::Node* panelNode(const char* name) const { return level.manager().node().find(name); }
    bool open(const char* name) const {
        // A panel that was never made has no node and counts as closed.
        engine::Node* n = panelNode(name);
        return n && n->activeInHierarchy();
    }
    // Call this only once the panel has been made, as the looked-up node is used without a null
    // check; the same holds for offer.
    SettlementPanel& result() const {
        return *panelNode("SettlementPanel")->get<SettlementPanel>();
    }
    SupplementStarsPanel& offer() const {
        return *panelNode("SupplementStarsPanel")->get<SupplementStarsPanel>();
    }
    void videosFinish() {
        // Gives the bridge an answer for video requests. It has to be set before the click that
        // asks for the video; a test that leaves it out plays an advert that never finishes.
        level.bridge.replies["showRewardsVideoAd"] = {"OnShowRewardsVideoAdFinished"};
    }
    int coinsGained(int before) const { return PlayerSystem::GetCoin() - before; }
};

// Inherits the run, so a test calls start and win directly. The tests with a table of sign-in or
// star cases build a ResultRun for each row instead.
struct SettlementTest : ::testing::Test, ResultRun {};

TEST_F(SettlementTest, FirstThreeStarWinPaysEveryStarAndTheVideoDoublesIt) {
    start();
    int before = PlayerSystem::GetCoin();
    win(3);
    ASSERT_TRUE(open("SettlementPanel"));
    EXPECT_FALSE(open("SupplementStarsPanel"));
    // No star was stored before, so all three pay: 10 + 20 + 30 = 60.
    EXPECT_EQ(coinsGained(before), 60);
    EXPECT_EQ(PlayerSystem::GetStar(1), 3);
    EXPECT_TRUE(result().doubleGetCoinsButton->node().activeSelf());
    EXPECT_TRUE(result().addCoinGameObejct->activeSelf());
    EXPECT_FLOAT_EQ(result().replayButton->node().localPosition().y, -480);
    EXPECT_FLOAT_EQ(result().chapterButton->node().localPosition().x, 93);

    videosFinish();
    result().OnDoubleGetCoinsClick();
    level.frames(1);
    // The video pays the win's 60 once more: 60 + 60 = 120.
    EXPECT_EQ(coinsGained(before), 120);
    EXPECT_FALSE(result().doubleGetCoinsButton->interactable());
    ASSERT_EQ(level.bridge.textsOf("showRewardsVideoAd").size(), 1u);
    EXPECT_NE(
        level.bridge.textsOf("showRewardsVideoAd")[0].find("\"DoubleGetCoins\",\"rewardNum\":60"),
        std::string::npos);
    // A second completed video for the same result pays nothing more.
    result().OnDoubleGetCoinsClick();
    level.frames(1);
    EXPECT_EQ(coinsGained(before), 120);
    // The coins fly, then the buttons move up where the offer was.
    level.runUntil(level.levelTime() + 6);
    // The six seconds outlast the coin flight; by then the offer is hidden and the replay button
    // has gone from y = -480 to -290.
    EXPECT_FALSE(result().doubleGetCoinsButton->node().activeSelf());
    EXPECT_FLOAT_EQ(result().replayButton->node().localPosition().y, -290);
}

TEST_F(SettlementTest, ReplayAtThreeStarsPaysNothingAndRaisesTheButtons) {
    start(1, 3);
    int before = PlayerSystem::GetCoin();
    // All three stars are stored already, so this win adds none. With nothing to double, the
    // buttons stand at the raised height at once, without waiting for coins to fly.
    win(3);
    ASSERT_TRUE(open("SettlementPanel"));
    EXPECT_EQ(coinsGained(before), 0);
    EXPECT_FALSE(result().doubleGetCoinsButton->node().activeSelf());
    EXPECT_FALSE(result().coinGo->activeSelf());
    EXPECT_FALSE(result().addCoinGameObejct->activeSelf());
    EXPECT_FLOAT_EQ(result().replayButton->node().localPosition().y, -290);
    EXPECT_FLOAT_EQ(result().chapterButton->node().localPosition().y, -290);
}

// The result reminds of today's sign-in reward once a run, and never once it is taken.
TEST_F(SettlementTest, TodaysSignInIsOfferedOnTheFirstResultOfARunOnly) {
    struct Case {
        const char* name;
        bool takenToday;
        bool offered;
    };
    for (const Case c : {Case{"waiting", false, true}, Case{"taken", true, false}}) {
        SCOPED_TRACE(c.name);
        ResultRun run;
        run.start();
        // A sign-in stamped with the level clock's present time makes today's reward count as
        // taken.
        if (c.takenToday) PlayerSystem::SetLastSignTime(run.level.clock.nowLocal());
        run.win(3);
        ASSERT_TRUE(run.open("SettlementPanel"));
        EXPECT_EQ(run.open("SignPanel"), c.offered);
        if (!c.offered) continue;
        EXPECT_FALSE(run.panelNode("SignPanel")->get<SignPanel>()->isShowSetup);
        EXPECT_TRUE(PlayerSystem::IsShowSignPanel);
        // The next result of the same run, as after the following level.
        UIManager::ClosePanel<SignPanel>();
        UIManager::ClosePanel<SettlementPanel>();
        UIManager::ShowPanel<SettlementPanel>();
        // Thirty frames give a late sign panel time to appear before its absence is checked.
        run.level.frames(30);
        EXPECT_TRUE(run.open("SettlementPanel"));
        EXPECT_FALSE(run.open("SignPanel"));
    }
}

TEST_F(SettlementTest, TheDialOpensWithoutTheSettingsAfterIt) {
    start();
    win(3);
    result().OnDialClick();
    level.frames(1);
    ASSERT_TRUE(open("DialPanel"));
    EXPECT_FALSE(panelNode("DialPanel")->get<DialPanel>()->isShowSetup);
    auto sent = level.bridge.textsOf("setAnalytics");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "n_hard_spin"), sent.end());
}

TEST(SettlementStars, AreNeverLoweredAndOnlyNewStarsPay) {
    struct Case {
        int stored, earned, coins, kept;
    };
    // Only stars above the stored count pay: {1, 2, 20, 2} pays star 2 alone, {0, 2, 30, 2} pays
    // 10 + 20. The last two rows earn fewer than stored, so they pay nothing and keep the higher
    // count.
    for (Case c : std::vector<Case>{{1, 2, 20, 2}, {0, 2, 30, 2}, {2, 1, 0, 2}, {3, 1, 0, 3}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " -> " + std::to_string(c.earned));
        ResultRun run;
        run.start(1, c.stored);
        int before = PlayerSystem::GetCoin();
        run.win(c.earned);
        ASSERT_TRUE(run.open("SupplementStarsPanel"));
        // No row earns three stars, so the offer stands before the result and has to be skipped.
        run.offer().OnSkipClick();
        run.level.frames(1);
        ASSERT_TRUE(run.open("SettlementPanel"));
        EXPECT_FALSE(run.open("SupplementStarsPanel"));
        EXPECT_EQ(run.coinsGained(before), c.coins);
        EXPECT_EQ(PlayerSystem::GetStar(1), c.kept);
    }
}

// The skip is underlined once, however often the offer is shown, in each language.
TEST_F(SettlementTest, TheOffersSkipIsUnderlinedOnceAShow) {
    start(1, 1);
    win(2);
    ASSERT_TRUE(open("SupplementStarsPanel"));
    engine::Node* skip = panelNode("SupplementStarsPanel")->find("SkipButton");
    ASSERT_NE(skip, nullptr);
    for (Define::Language language : {Define::Language::English, Define::Language::Chinese}) {
        PlayerSystem::Language = language;
        // Closing and showing again reuses the same panel object, so a line added at each show
        // would pile up to 2 and then 3.
        UIManager::ClosePanel<SupplementStarsPanel>();
        UIManager::ShowPanel<SupplementStarsPanel>();
        level.frames(30);
        std::vector<engine::Node*> lines;
        for (engine::Node* child : skip->children()) {
            // Destroyed children are passed over, so a line that was replaced is not counted
            // beside the new one.
            if (child->name() == "Underline" && !child->isDestroyed()) lines.push_back(child);
        }
        ASSERT_EQ(lines.size(), 1u);
        const std::string underscores = lines[0]->get<engine::ui::Text>()->text();
        // An empty text would also pass the check for underscores alone, so the length is checked
        // first.
        EXPECT_GT(underscores.size(), 3u);
        EXPECT_EQ(underscores.find_first_not_of('_'), std::string::npos);
    }
}

TEST_F(SettlementTest, TheOffersVideoMakesThreeStarsAndPaysUpToThem) {
    start(1, 1);
    int before = PlayerSystem::GetCoin();
    win(2);
    ASSERT_TRUE(open("SupplementStarsPanel"));
    // The array counts from 0: stars[1] is the second star, earned here, and stars[2] is the
    // missing third.
    EXPECT_TRUE(offer().stars[1]->node().activeSelf());
    EXPECT_FALSE(offer().stars[2]->node().activeSelf());
    videosFinish();
    // With the answer in place this click completes the video, which lifts the attempt from 2
    // stars to 3 and opens the result without a skip.
    offer().OnConfirmClick();
    level.frames(1);
    EXPECT_FALSE(open("SupplementStarsPanel"));
    ASSERT_TRUE(open("SettlementPanel"));
    EXPECT_EQ(PlayerSystem::GetStar(1), 3);
    EXPECT_EQ(coinsGained(before), 50);  // stars 2 and 3
    EXPECT_EQ(level.bridge.textsOf("setAnalytics").back(), "n_video_threestar_level");
}

TEST_F(SettlementTest, AnUnfinishedAdvertPaysNothingAndLeavesThePanelUsable) {
    start();
    int before = PlayerSystem::GetCoin();
    win(2);
    offer().OnConfirmClick();  // the native side never answers
    level.frames(3);
    EXPECT_TRUE(open("SupplementStarsPanel"));
    // The press alone must not raise the stars; they stay at 2 while the video is unanswered.
    EXPECT_EQ(PlayerSystem::CurrentLevelStars, 2);
    offer().OnSkipClick();
    level.frames(1);
    ASSERT_TRUE(open("SettlementPanel"));
    EXPECT_EQ(coinsGained(before), 30);
    result().OnDoubleGetCoinsClick();
    level.frames(3);
    EXPECT_EQ(coinsGained(before), 30);
    // After an unanswered advert the button must stay usable, unlike after a paid one, where it is
    // switched off.
    EXPECT_TRUE(result().doubleGetCoinsButton->interactable());
    EXPECT_TRUE(result().nextLevelButton->interactable());
    EXPECT_TRUE(result().chapterButton->interactable());
}

TEST_F(SettlementTest, TwoQuickPressesOnNextLevelStartOneTransition) {
    start();
    win(3);
    ASSERT_TRUE(result().isCanEnterNextLevel);
    // Starting the level may load scenes too, so the loads are compared with the count taken
    // before the presses.
    uint64_t loads = level.world->sceneLoads();
    result().nextLevelButton->Click();
    result().nextLevelButton->Click();
    // The first press goes from level 1 to 2; if the second one counted as well, this would be 3.
    EXPECT_EQ(PlayerSystem::CurrentLevel, 2);
    EXPECT_FALSE(result().nextLevelButton->interactable());
    level.frames(90);  // the curtain closes before the next level loads
    EXPECT_EQ(level.world->sceneLoads(), loads + 1);
    EXPECT_EQ(PlayerSystem::CurrentLevel, 2);
}

TEST_F(SettlementTest, NoEnergyKeepsTheResultAndOffersTheEnergyTip) {
    start();
    win(3);
    // Starting below zero also shows that the refused press brings the energy back up to 0.
    PlayerSystem::Energy = -1;
    result().OnNextLevelClick();
    level.frames(1);
    EXPECT_EQ(PlayerSystem::Energy, 0);
    EXPECT_EQ(PlayerSystem::CurrentLevel, 1);
    EXPECT_FALSE(level.world->sceneLoadPending());
    EXPECT_TRUE(open("SettlementPanel"));
    EXPECT_TRUE(open("TipPanel"));
    EXPECT_TRUE(level.captured.contains("tip LackEnergy"));
}

TEST_F(SettlementTest, InterstitialAfterEveryThirdPassedLevelAboveTheFifth) {
    start();
    Conf::Global[8].value = "5";
    Conf::Global[9].value = "3";
    std::vector<size_t> after;
    for (int id = 1; id <= 8; ++id) {
        PlayerSystem::CurrentLevel = id;
        win(3);
        UIManager::ClosePanel<SettlementPanel>();
        // The bridge is not cleared between levels, so each entry is a running total.
        after.push_back(level.bridge.textsOf("showInterstitialAd").size());
    }
    // Levels 1 to 5 do not count. Levels 6, 7 and 8 bring the count to 1, 2 and 3, so the one
    // advert comes at the eighth and the count returns to 0.
    EXPECT_EQ(after, (std::vector<size_t>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_NE(level.bridge.textsOf("showInterstitialAd")[0].find("\"PassLevel\",\"rewardNum\":3"),
              std::string::npos);
    EXPECT_EQ(PlayerSystem::PassLevelTimes, 0);
}

}  // namespace
