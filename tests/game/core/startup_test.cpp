/*
 * Starts the game against a controlled store, clock and native bridge, then checks what a start
 * writes, creates and shows. Store values that a start should find are set before startProcess;
 * changes to loaded tables or run settings come after it, because a start loads or resets them.
 * Visiting scenes afterwards separates work done once per process, such as the login streak, from
 * work the main menu repeats, such as rereading coins and updating the red dots.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../game_fixture.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/config/global_params.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/services/audio_manager.h"
#include "game/services/global.h"
#include "game/ui/scene_transition_panel.h"

namespace {

using ServerBase::Config::Conf;
using Strings = std::vector<std::string>;

struct StartupTest : ::testing::Test {
    game_testing::GameFixture game;

    // Objects that belong to the current scene are left out, so the list depends on what survives
    // a scene change, in root order.
    std::vector<std::string> rootNames() const {
        std::vector<std::string> out;
        for (auto* n : game.world->roots()) {
            if (n->persistent()) out.push_back(n->name());
        }
        return out;
    }
    // The scene changes at the end of one frame; its objects start in the next.
    void visit(const char* scene) {
        game.world->loadScene(scene);
        game.frames(2);
    }
    // A path that finds no node counts as hidden. The node's own flag is read, not the state of
    // its parents.
    bool visible(const char* path) const {
        engine::Node* n = game.world->find(path);
        return n && n->activeSelf();
    }
};

TEST_F(StartupTest, FirstStartGrantsCoinsPencilStreakAndLevel) {
    game.startProcess();

    // The stored 1 marks that the first-play coins have been granted; a later start that finds it
    // grants none.
    EXPECT_EQ(PlayerSystem::GetIsFirstPlayGame(), 1);
    EXPECT_EQ(PlayerSystem::GetCoin(), GlobalParams::Int(GlobalParamId::StartCoins));
    // A missing parameter would read as 0 and could make the comparison above pass with no coins
    // granted, so the amount must also be positive.
    EXPECT_GT(PlayerSystem::GetCoin(), 0);
    EXPECT_EQ(PlayerSystem::Coins, PlayerSystem::GetCoin());
    auto pencils = GlobalConfig::GetItemListFromItemType(Define::ItemType::Pencil);
    ASSERT_FALSE(pencils.empty());
    EXPECT_EQ(PlayerSystem::GetPencilUseId(), pencils.front()->ID);
    EXPECT_NE(PlayerSystem::GetItem(pencils.front()->ID), 1);  // chosen, not owned
    EXPECT_EQ(PlayerSystem::GetContinuousEnterGameDays(), 1);
    // The store keeps whole seconds, so the fraction is dropped before comparing.
    EXPECT_EQ(PlayerSystem::GetLastEnterGameTime(), game.clock.nowLocal().withoutFraction());
    EXPECT_EQ(PlayerSystem::GetMaxLevel(), 1);
    EXPECT_EQ(PlayerSystem::MaxLevel, 1);
    EXPECT_EQ(PlayerSystem::FailTimesWatchVideo,
              GlobalParams::Int(GlobalParamId::FailTimesForInterstitial));

    // The seven persistent objects, in order, kept across loads.
    EXPECT_EQ(rootNames(),
              (Strings{"Background", "Global", "AudioManager", "SDKManager", "SceneTransitionPanel",
                       "BoomEffectObjectPool", "LevelItemObjectPool"}));
    EXPECT_EQ(game.world->find("BoomEffectObjectPool")->localPosition(), (engine::Vec3{0, 0, 10}));
    EXPECT_EQ(PlayerSystem::levelItemsParent, game.world->find("LevelItemObjectPool"));

    // Flags, music, language, no closing transition on the first visit, analytics.
    EXPECT_FALSE(PlayerSystem::IsFirstStartGame);
    EXPECT_FALSE(PlayerSystem::IsFisrtEnterMainScene);
    EXPECT_TRUE(PlayerSystem::IsMainScene);
    EXPECT_TRUE(PlayerSystem::IsRefreshEnergies);
    EXPECT_EQ(AudioManager::Instance->CurrentMusic(), "main");
    EXPECT_TRUE(AudioManager::Instance->MusicPlaying());
    EXPECT_EQ(PlayerSystem::Volume, 1);
    EXPECT_EQ(game.bridge.textsOf("setLanguage"), (Strings{"1"}));
    EXPECT_EQ(SceneTransitionPanel::Instance->OutCount(), 0);
    EXPECT_EQ(game.analytics(), (Strings{"n_event_home"}));
    // The message after the check is evaluated only on failure, when there is at least one line,
    // so front() is not called on an empty list.
    EXPECT_TRUE(game.captured.lines().empty()) << game.captured.lines().front().text;
}

TEST_F(StartupTest, EnergyRefillsToTheMaximumOnTheFirstTick) {
    game.startProcess();
    game.frames(1);
    // The expected value is read from the loaded table, so the test still holds when the shipped
    // maximum changes.
    int maximum = GlobalParams::Int(GlobalParamId::MaxEnergy);
    EXPECT_EQ(PlayerSystem::Energy, maximum);
    EXPECT_EQ(PlayerSystem::GetEnergy(), maximum);
    // The counter follows the refill within its 0.2 s run.
    auto* energyText =
        game.world->find("Canvas/MainPanel/EnergyButton/Text")->get<engine::ui::Text>();
    game.frames(15);
    // The left number is the current energy and the right one the parameter's own text: a maximum
    // of 30 would read 30/30.
    EXPECT_EQ(energyText->text(),
              std::to_string(maximum) + "/" + GlobalParams::Text(GlobalParamId::MaxEnergy));
}

// The gap since the last start decides. Under a day keeps the streak, from one day up to two adds
// a day, and 48 hours or more starts again at 1: 47 hours turns 1 into 2, while 48 turns 5 into 1.
TEST_F(StartupTest, LoginStreakCountsStartsOneToTwoDaysApart) {
    struct Case {
        int streakBefore;
        double hoursSince;
        int streakAfter;
        Strings events;
    };
    const Case cases[] = {
        {1, 20, 1, {}},
        {1, 30, 2, {"n_login_continue_2d"}},
        {1, 47, 2, {"n_login_continue_2d"}},
        {2, 30, 3, {"n_login_continue_3d", "n_than_3d"}},
        {5, 48, 1, {}},
        {4, -5, 4, {}},  // a clock set back leaves the streak alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.streakBefore) + " days, " + std::to_string(c.hoursSince) +
                     " h");
        // The previous start is written as a time before now, so -5 hours puts it five hours in
        // the future. It must be in the store before the process starts, because the start
        // compares it with the clock and then overwrites it.
        game.store->setText("LastEnterGameTime",
                            game.clock.nowLocal().addHours(-c.hoursSince).toText());
        game.store->setInt("ContinuousEnterGameDays", c.streakBefore);
        game.startProcess();
        EXPECT_EQ(PlayerSystem::GetContinuousEnterGameDays(), c.streakAfter);
        EXPECT_EQ(PlayerSystem::GetLastEnterGameTime(), game.clock.nowLocal().withoutFraction());
        Strings expected = c.events;
        // The home event comes after the login events, since the order is compared too.
        expected.push_back("n_event_home");
        EXPECT_EQ(game.analytics(), expected);
    }
}

TEST_F(StartupTest, ReturningToTheMenuCreatesNothingAndRereadsTheStore) {
    game.startProcess();
    game.frames(2);  // the energy clock has filled up and settled
    // Taken once the first start has settled, these values show whether a later menu visit creates
    // objects, loads the tables again or touches the streak.
    size_t roots = game.world->roots().size();
    engine::DateTime lastStart = PlayerSystem::GetLastEnterGameTime();
    size_t levels = Conf::Level.size();
    // The first start has already sent messages; clearing them leaves those of the two visits
    // below.
    game.bridge.clear();

    // Meanwhile the store changes behind the in-memory copies, and a minute goes by
    // (less than an energy point takes).
    game.store->setInt("Coin", 555);
    game.store->setInt("Energy", 2);
    game.clock.advanceSeconds(60);
    visit("LevelMenu");
    visit("MainMenu");

    EXPECT_EQ(game.world->roots().size(), roots);
    EXPECT_EQ(Conf::Level.size(), levels);
    EXPECT_EQ(PlayerSystem::GetLastEnterGameTime(), lastStart);  // streak not touched
    // The in-memory copy matches the value written directly to the store, so the menu must have
    // read it again.
    EXPECT_EQ(PlayerSystem::Coins, 555);
    EXPECT_EQ(PlayerSystem::Energy, 2);
    EXPECT_EQ(PlayerSystem::GetCoin(), 555);  // first-play coins are granted once only
    // Each scene uncovers the screen when it starts: the map, then the menu.
    EXPECT_EQ(SceneTransitionPanel::Instance->OutCount(), 2);
    // Two scenes were visited but one event was sent: the level map does not report a home visit.
    EXPECT_EQ(game.analytics(), (Strings{"n_event_home"}));
}

TEST_F(StartupTest, AStoredPencilStaysWhateverItIs) {
    // The first pencil is a default for a store that has none; an ID that is already there is not
    // replaced.
    game.store->setInt("PencilUseId", 9999);
    game.startProcess();
    EXPECT_EQ(PlayerSystem::GetPencilUseId(), 9999);
}

TEST_F(StartupTest, LanguageChoosesLogoTextsAndTheNativeSide) {
    // An empty choice means no override, and the language the game picks by itself is expected.
    struct Case {
        std::optional<Define::Language> chosen;
        Define::Language expected;
        const char* visibleLogo;
        const char* hiddenLogo;
    };
    for (const Case& c :
         {Case{std::nullopt, Define::Language::Chinese, "ChineseLogo", "EnglishLogo"},
          Case{Define::Language::English, Define::Language::English, "EnglishLogo",
               "ChineseLogo"}}) {
        game.startProcess();
        // The override is a run setting; set it after the reset a new process does.
        GameHost::SetLanguageOverride(c.chosen);
        // The main menu was already built during the start, before the override, so it is loaded
        // again to pick up the language.
        visit("MainMenu");
        EXPECT_EQ(PlayerSystem::Language, c.expected);
        EXPECT_TRUE(visible((std::string("Canvas/MainPanel/") + c.visibleLogo).c_str()));
        EXPECT_FALSE(visible((std::string("Canvas/MainPanel/") + c.hiddenLogo).c_str()));
        // The expected texts come from the loaded record used by the play button, so the test does
        // not repeat the wording.
        const auto& record = Conf::Language.at(10001);
        auto* play = game.world->find("Canvas/MainPanel/PlayButton/Text")->get<engine::ui::Text>();
        auto* outline =
            game.world->find("Canvas/MainPanel/PlayButton/TextOutline")->get<engine::ui::Text>();
        std::string expectedText =
            c.expected == Define::Language::English ? record.English : record.Chinese;
        EXPECT_EQ(play->text(), expectedText);
        EXPECT_EQ(outline->text(), expectedText);
        // The font size depends on the language as well: 59 for English and 56 for Chinese.
        EXPECT_EQ(play->fontSize(), c.expected == Define::Language::English ? 59 : 56);
        // The start has already sent a language before the override was set, so just the latest
        // message is compared.
        EXPECT_EQ(game.bridge.textsOf("setLanguage").back(),
                  std::to_string(static_cast<int>(c.expected)));
    }
}

TEST_F(StartupTest, StoreRedDotOnlyForAnAffordableUnownedPencil) {
    // No pencil is affordable with no coins: hidden whatever the chance says.
    game.store->setInt("IsFirstPlayGame", 1);
    game.store->setInt("Coin", 0);
    game.startProcess();
    EXPECT_FALSE(visible("Canvas/MainPanel/StoreButton/RedDot"));

    // Rich enough for every pencil, and a chance of 99 or more: always shown.
    game.store->setInt("Coin", 1000000);
    // The start loads this table, so the chance is changed afterwards. at() throws if the row is
    // absent, where an index would quietly add a new one.
    Conf::Global.at(GlobalParamId::StoreRedDotChance).value = "99";
    // The dot depends on chance, so one visible result could be luck; five visits in a row make
    // that less likely.
    for (int i = 0; i < 5; ++i) {
        visit("MainMenu");
        EXPECT_TRUE(visible("Canvas/MainPanel/StoreButton/RedDot"));
    }
}

TEST_F(StartupTest, SignRedDotFollowsTodaysClaim) {
    // A claim one hour ago must fall on today's date for the dot to stay hidden, so the fixture's
    // clock has to start later than one in the morning.
    game.store->setText("LastSignTime", game.clock.nowLocal().addHours(-1).toText());
    game.startProcess();
    EXPECT_FALSE(visible("Canvas/MainPanel/SignButton/RedDot"));
    // A full day later the claim belongs to an earlier date. The dot is refreshed when the menu
    // loads, hence the new visit.
    game.clock.advanceHours(24);
    visit("MainMenu");
    EXPECT_TRUE(visible("Canvas/MainPanel/SignButton/RedDot"));
}

}  // namespace
