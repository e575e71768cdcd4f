/*
 * Checks that player state is written to the save store and read back with the right defaults, and
 * that the rules built on it hold. Each test starts a game process over its own save file; reads
 * go to the store, while some values also have static copies that are filled at start. Ending the
 * process, reopening the store and starting again is how a test proves that a value came from the
 * file. Dates are driven by the fixture's clock, and ad requests are read from the recorded bridge
 * messages.
 */
#include "game/core/player_system.h"

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/services/sdk_manager.h"
#include "temp_dir.h"

namespace {

using engine::DateTime;
using ServerBase::Config::Conf;

// Each test (and each repeat of it) gets a save file of its own, removed afterwards.
struct PlayerSystemTest : ::testing::Test {
    testing_support::TempDir scratch;
    std::unique_ptr<game_testing::GameFixture> game;

    void SetUp() override {
        game = std::make_unique<game_testing::GameFixture>(scratch.path() / "save.db");
        game->startProcess();
    }
    // Drops the game and its store first, while the scratch folder that holds the save file still
    // exists.
    void TearDown() override { game.reset(); }
};

TEST_F(PlayerSystemTest, FreshInstallReadsAbsentValues) {
    // Starting the process has already written first-run values such as the starting coins, so an
    // empty store is put in its place. GameHost must be attached again, since it was given the
    // store that is replaced here.
    game->store = engine::SettingsStore::inMemory(game->log);
    GameHost::Attach(game->world.get(), game->store.get(), &game->bridge);
    EXPECT_EQ(PlayerSystem::GetCoin(), 0);
    EXPECT_EQ(PlayerSystem::GetStar(3), 0);
    EXPECT_FALSE(PlayerSystem::GetMusicOff());
    EXPECT_EQ(PlayerSystem::GetLastSignTime(), DateTime::unixEpoch());
    EXPECT_EQ(PlayerSystem::GetLastEnergyTime(), DateTime::unixEpoch());
    EXPECT_EQ(PlayerSystem::GetLastFreeDialTime(), DateTime::unixEpoch());
}

TEST_F(PlayerSystemTest, StoredStateSurvivesClosingAndReopeningTheSaveFile) {
    DateTime when = DateTime::fromParts(2026, 7, 4, 18, 30, 15, 999999);
    PlayerSystem::SetCoins(321);
    // The setter takes the level as text and the getter takes a number; "7" and 7 must reach the
    // same record.
    PlayerSystem::SetStar("7", 2);
    PlayerSystem::SetSectionUnlock(2, true);
    PlayerSystem::SetItem(104, 1);
    PlayerSystem::SetMusicOff(true);
    PlayerSystem::SetLastSignTime(when);
    PlayerSystem::SetLanguage(Define::Language::English);
    game->endProcess();  // commits and forgets the in-memory state
    // Reopening between the two processes makes the reads below depend on what was really
    // committed to the file.
    game->reopenStore();
    game->startProcess();

    EXPECT_EQ(PlayerSystem::GetCoin(), 321);
    // The static copy is checked next to the getter, because the start of a process has to refill
    // it from the store.
    EXPECT_EQ(PlayerSystem::Coins, 321);
    EXPECT_EQ(PlayerSystem::GetStar(7), 2);
    EXPECT_TRUE(PlayerSystem::GetSectionUnlock(2));
    EXPECT_EQ(PlayerSystem::GetItem(104), 1);
    EXPECT_TRUE(PlayerSystem::GetMusicOff());
    EXPECT_TRUE(PlayerSystem::IsMusicOff);
    EXPECT_EQ(PlayerSystem::GetLastSignTime(), when.withoutFraction());  // fractions are not kept
    EXPECT_EQ(PlayerSystem::GetLanguage(), Define::Language::English);
}

TEST_F(PlayerSystemTest, BooleansAreTrueOnlyForAStoredOne) {
    // Only 1 counts as true. Other non-zero values such as 2 and -1 read as false, unlike an
    // ordinary C++ conversion to bool.
    for (int stored : {0, 1, 2, -1}) {
        game->store->setInt("Section3", stored);
        game->store->setInt("MusicOff", stored);
        EXPECT_EQ(PlayerSystem::GetSectionUnlock(3), stored == 1) << stored;
        EXPECT_EQ(PlayerSystem::GetMusicOff(), stored == 1) << stored;
    }
}

TEST_F(PlayerSystemTest, UnreadableStoredDateReadsAsTheEpochWithAWarning) {
    game->store->setText("LastSignTime", "next tuesday");
    EXPECT_EQ(PlayerSystem::GetLastSignTime(), DateTime::unixEpoch());
    // The warning names the key, so the damaged entry can be found in the log.
    EXPECT_TRUE(game->captured.contains("LastSignTime"));
}

TEST_F(PlayerSystemTest, ReceivedTodayGoesByCalendarDate) {
    // Times at both ends of one day show that elapsed hours do not matter: 00:01 and 23:59 share a
    // date, while 00:01 on the next day is just two minutes later and no longer counts.
    game->clock.set(DateTime::fromParts(2026, 8, 10, 0, 1));
    PlayerSystem::SetLastSignTime(game->clock.nowLocal());
    game->clock.set(DateTime::fromParts(2026, 8, 10, 23, 59));
    EXPECT_TRUE(PlayerSystem::GetIsReceivedToday());
    game->clock.set(DateTime::fromParts(2026, 8, 11, 0, 1));
    EXPECT_FALSE(PlayerSystem::GetIsReceivedToday());
}

TEST_F(PlayerSystemTest, LanguageFromStoreOrSystemName) {
    struct Case {
        const char* system;
        Define::Language expected;
    };
    // Nothing is stored yet, so the system name decides. Names that are not one of the Chinese
    // forms fall back to English, as Japanese does.
    for (const Case& c :
         {Case{"ChineseTraditional", Define::Language::Chinese},
          Case{"ChineseSimplified", Define::Language::Chinese},
          Case{"Chinese", Define::Language::Chinese}, Case{"Japanese", Define::Language::English},
          Case{"English", Define::Language::English}}) {
        PlayerSystem::SetSystemLanguageName(c.system);
        EXPECT_EQ(PlayerSystem::GetLanguage(), c.expected) << c.system;
    }
    // Once a language is stored it wins over the system name, even when the two disagree.
    PlayerSystem::SetLanguage(Define::Language::Chinese);
    PlayerSystem::SetSystemLanguageName("English");
    EXPECT_EQ(PlayerSystem::GetLanguage(), Define::Language::Chinese);
}

TEST_F(PlayerSystemTest, StarsDecideWhetherTheNextSectionOpens) {
    // Two synthetic sections so the rule does not depend on the shipped numbers.
    Conf::Level.clear();
    Conf::Section.clear();
    // Levels 1 and 2 belong to section 1, levels 3 and 4 to section 2, which opens at 5 stars.
    for (int id = 1; id <= 4; ++id) {
        ServerBase::Config::Level l;
        l.ID = id;
        l.fromSection = id <= 2 ? 1 : 2;
        l.levelStar = 3;
        Conf::Level[id] = l;
    }
    Conf::Section[1] = {};
    Conf::Section[1].ID = 1;
    Conf::Section[2] = {};
    Conf::Section[2].ID = 2;
    Conf::Section[2].unlock = 5;

    PlayerSystem::SetStar("1", 3);
    PlayerSystem::SetStar("2", 1);
    PlayerSystem::CurrentLevel = 2;
    // After level 2 comes level 3 in section 2. The stars add up to 3 + 1 = 4, below 5, so the
    // answer is no, together with the section that was asked about.
    EXPECT_EQ(PlayerSystem::CheckStarEnough(), std::make_pair(false, 2));
    PlayerSystem::SetStar("2", 2);  // exactly the unlock count
    EXPECT_EQ(PlayerSystem::CheckStarEnough(), std::make_pair(true, 2));
    // Level 2 follows in section 1, so no new section has to be opened.
    PlayerSystem::CurrentLevel = 1;
    EXPECT_EQ(PlayerSystem::CheckStarEnough(), std::make_pair(true, 1));
    EXPECT_FALSE(PlayerSystem::CheckLastLevel());

    PlayerSystem::CurrentLevel = 4;  // the last level: nothing follows
    Conf::Section.clear();           // and the section table is not needed for that
    EXPECT_EQ(PlayerSystem::CheckStarEnough(), std::make_pair(false, 0));
    EXPECT_TRUE(PlayerSystem::CheckLastLevel());
}

TEST_F(PlayerSystemTest, RepeatedFailuresAskForAnInterstitialUntilItIsWatched) {
    // Set after the start, which loads this threshold from the global parameters. With 3, the
    // first two failures stay silent and the third asks for an ad.
    PlayerSystem::FailTimesWatchVideo = 3;
    PlayerSystem::FailTimes = 0;
    game->bridge.clear();
    PlayerSystem::CheckFailTimes();
    PlayerSystem::CheckFailTimes();
    EXPECT_TRUE(game->bridge.textsOf("showInterstitialAd").empty());
    PlayerSystem::CheckFailTimes();
    EXPECT_EQ(
        game->bridge.textsOf("showInterstitialAd"),
        (std::vector<std::string>{
            R"({"rewardName":"Hint","rewardNum":1,"userId":"","mediaExtra":"","gameLevel":0})"}));
    // Asking does not reset the counter, so a fourth failure is still over the threshold.
    PlayerSystem::CheckFailTimes();  // not watched yet: asks again
    EXPECT_EQ(game->bridge.textsOf("showInterstitialAd").size(), 2u);

    game->bridge.answer("OnShowInterstitialAdFinished");
    // The counter is checked after a frame has run, to give the game a turn to handle the answer
    // from the native side.
    game->frames(1);
    EXPECT_EQ(PlayerSystem::FailTimes, 0);
}

}  // namespace
