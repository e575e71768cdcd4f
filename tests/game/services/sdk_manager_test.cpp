/*
 * Runs SDKManager against a recording bridge and checks what it asks of the native side and how it
 * handles the answers: adverts, the banner mask, vibration, the language number and debug logging.
 * A request records a bridge call and may leave an action pending; a message queued on the bridge
 * reaches the service with the next frame and runs that action. SetUp starts a process, lets one
 * frame pass and clears the records, so the tests see just their own traffic.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "engine/core/world.h"
#include "game/core/player_system.h"
#include "game/services/mdebug.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"

namespace {

using Strings = std::vector<std::string>;

struct SDKManagerTest : ::testing::Test {
    game_testing::GameFixture game;

    void SetUp() override {
        game.startProcess();
        ASSERT_NE(SDKManager::Instance, nullptr);
        game.frames(1);  // started: the vibrator check and the banner schedule
        // The first frame may leave calls and log lines of its own; without clearing them, tests
        // that index calls[0] or expect a count of 1 could be off.
        game.bridge.clear();
        game.captured.clear();
    }
    // Reads the static on every call, so it follows a restarted service. Once the node is
    // destroyed Instance is null, and this must not be called until GetInstance() has made a new
    // one.
    SDKManager& sdk() { return *SDKManager::Instance; }
    // Answers from the native side arrive at the next frame.
    void answer(const char* message) {
        game.bridge.answer(message);
        game.frames(1);
    }
    int masks() const {
        int n = 0;
        for (engine::Node* root : game.world->roots()) {
            if (root->name() == "BannerMask" && !root->isDestroyed()) ++n;
        }
        return n;
    }
    std::string hintRequest() const { return RewardVideo{"Hint", 1, "", "", 0}.ToJson(); }
};

TEST(RewardVideoJson, IsCompactWithTheMembersInOrder) {
    EXPECT_EQ((RewardVideo{"Hint", 1, "", "", 0}.ToJson()),
              R"({"rewardName":"Hint","rewardNum":1,"userId":"","mediaExtra":"","gameLevel":0})");
    // Texts are escaped as JSON strings; numbers stay integers.
    EXPECT_EQ(
        (RewardVideo{"Say \"hi\"", -3, "", "", 0}.ToJson()),
        R"({"rewardName":"Say \"hi\"","rewardNum":-3,"userId":"","mediaExtra":"","gameLevel":0})");
}

TEST_F(SDKManagerTest, BannerIsAskedFor20SecondsAfterStartThenEvery60) {
    // A fresh service, started at a known moment.
    sdk().node().destroy();
    game.frames(1);
    ASSERT_EQ(SDKManager::Instance, nullptr);
    SDKManager::GetInstance();
    game.frames(1);  // starts here
    // Read after the frame that starts the service, so that the waits below are measured from its
    // start and not from its creation.
    double start = game.world->time().time;
    game.bridge.clear();
    // Returns the total of banner requests since the clear, not those of the last stretch. It can
    // only run the clock forward, so the calls must come in rising order of time.
    auto bannersAt = [&](double seconds) {
        while (game.world->time().time < start + seconds) game.frames(1);
        return game.bridge.textsOf("showBannerAd").size();
    };
    // Requests are due at 20, 20 + 60 = 80 and 80 + 60 = 140 seconds; looking 0.1 s either side
    // leaves room for the length of a frame.
    EXPECT_EQ(bannersAt(19.9), 0u);
    EXPECT_EQ(bannersAt(20.1), 1u);
    EXPECT_EQ(bannersAt(79.9), 1u);
    EXPECT_EQ(bannersAt(80.1), 2u);
    EXPECT_EQ(bannersAt(139.9), 2u);
    EXPECT_EQ(bannersAt(140.1), 3u);
    EXPECT_EQ(game.bridge.textsOf("showBannerAd"), (Strings{"{}", "{}", "{}"}));
}

TEST_F(SDKManagerTest, RewardedRequestGoesOutWithItsJsonThenTheVideoEvent) {
    sdk().ShowRewardsVideoAd(hintRequest(), [] {});
    ASSERT_EQ(game.bridge.calls.size(), 2u);
    EXPECT_EQ(game.bridge.calls[0].method, "showRewardsVideoAd");
    EXPECT_EQ(game.bridge.calls[0].text(), hintRequest());
    EXPECT_EQ(game.bridge.calls[1].method, "setAnalytics");
    EXPECT_EQ(game.bridge.calls[1].text(), "n_video_all");
}

TEST_F(SDKManagerTest, RewardedCompletionPaysOnceEvenWhenReportedTwice) {
    int paid = 0;
    sdk().ShowRewardsVideoAd(hintRequest(), [&] { ++paid; });
    game.frames(3);
    EXPECT_EQ(paid, 0) << "nothing before the native side reports the end";
    answer("OnShowRewardsVideoAdFinished");
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(sdk().HasPendingRewardsVideo());
    answer("OnShowRewardsVideoAdFinished");
    // Two more reports queued together arrive in one frame, unlike the one above, which came in a
    // frame of its own.
    game.bridge.answer("OnShowRewardsVideoAdFinished");
    game.bridge.answer("OnShowRewardsVideoAdFinished");
    game.frames(1);
    EXPECT_EQ(paid, 1) << "a repeated report must not pay again";

    // The next request pays again, once.
    sdk().ShowRewardsVideoAd(hintRequest(), [&] { paid += 10; });
    game.bridge.answer("OnShowRewardsVideoAdFinished");
    game.bridge.answer("OnShowRewardsVideoAdFinished");
    game.frames(1);
    EXPECT_EQ(paid, 11);
}

TEST_F(SDKManagerTest, UnfinishedAdvertGrantsNothingAndTheNextRequestReplacesIt) {
    int first = 0, second = 0;
    sdk().ShowRewardsVideoAd(hintRequest(), [&] { ++first; });
    game.frames(600);  // ten seconds and no answer: nothing times out, nothing is paid
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(sdk().HasPendingRewardsVideo());
    sdk().ShowRewardsVideoAd(hintRequest(), [&] { ++second; });
    answer("OnShowRewardsVideoAdFinished");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SDKManagerTest, ActionThatAsksForTheNextAdvertKeepsThatRequest) {
    int paid = 0;
    // The lambda captures this variable by reference in order to pass itself on, so it needs a
    // named std::function that stays alive until the last answer.
    std::function<void()> again = [&] {
        ++paid;
        // This request is made while the first action is still running. If the service cleared its
        // pending slot after the call, it would throw the new request away and the second answer
        // would pay nothing. Asking only when paid is 1 ends the chain at two payments.
        if (paid == 1) sdk().ShowRewardsVideoAd(hintRequest(), again);
    };
    sdk().ShowRewardsVideoAd(hintRequest(), again);
    answer("OnShowRewardsVideoAdFinished");
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(sdk().HasPendingRewardsVideo());
    answer("OnShowRewardsVideoAdFinished");
    EXPECT_EQ(paid, 2);
}

TEST_F(SDKManagerTest, InterstitialWithoutActionAndItsMessageDoNothing) {
    int earlier = 0;
    sdk().ShowInterstitialAd(hintRequest(), [&] { ++earlier; });
    // A null action still replaces the pending one: the completion then finds nothing to run, yet
    // its message counts as known and is not logged as unknown.
    sdk().ShowInterstitialAd(RewardVideo{"BackMain", 0, "", "", 0}.ToJson(), nullptr);
    EXPECT_EQ(
        game.bridge.textsOf("showInterstitialAd").back(),
        R"({"rewardName":"BackMain","rewardNum":0,"userId":"","mediaExtra":"","gameLevel":0})");
    EXPECT_TRUE(game.bridge.textsOf("setAnalytics").empty()) << "only videos count as videos";
    answer("OnShowInterstitialAdFinished");
    answer("OnShowInterstitialAdFinished");
    EXPECT_EQ(earlier, 0) << "the replaced action must not run";
    EXPECT_FALSE(game.captured.contains("unknown message"));
}

TEST_F(SDKManagerTest, InterstitialCompletionRunsItsActionOnce) {
    int ran = 0;
    sdk().ShowInterstitialAd(hintRequest(), [&] { ++ran; });
    answer("OnShowInterstitialAdFinished");
    answer("OnShowInterstitialAdFinished");
    EXPECT_EQ(ran, 1);
    // The two kinds keep their own actions.
    int video = 0;
    // A video is pending here when the interstitial report arrives; were both actions kept in one
    // slot, video would become 1.
    sdk().ShowRewardsVideoAd(hintRequest(), [&] { ++video; });
    answer("OnShowInterstitialAdFinished");
    EXPECT_EQ(video, 0);
}

TEST_F(SDKManagerTest, TwoBannerReportsThenCloseLeaveTheFirstMask) {
    ASSERT_EQ(masks(), 0);
    answer("OnShowBannerAdFinished");
    engine::Node* first = sdk().bannerMask.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "BannerMask");
    EXPECT_TRUE(first->persistent());
    answer("OnShowBannerAdFinished");
    engine::Node* second = sdk().bannerMask.get();
    ASSERT_NE(second, first);
    EXPECT_EQ(masks(), 2);
    // Closing removes the mask that bannerMask points to, the newer one, and empties the pointer,
    // so the count goes from 2 to 1 and a later close finds nothing to remove.
    answer("OnCloseBanner");
    EXPECT_EQ(masks(), 1);
    EXPECT_EQ(sdk().bannerMask.get(), nullptr);
    // The mask left is the first, and it outlives a scene change.
    game.world->loadScene("LevelMenu");
    game.frames(2);
    ASSERT_EQ(masks(), 1);
    answer("OnCloseBanner");  // the newest is gone already: nothing more goes
    EXPECT_EQ(masks(), 1);
}

TEST_F(SDKManagerTest, VibrateOnceFollowsThePermission) {
    struct Case {
        bool allowed;
        int64_t milliseconds;
        std::vector<int64_t> vibrations;  // -1: the default handheld vibration
    };
    // With permission, zero and negative lengths fall back to the default vibration, recorded as
    // -1, and 70 is passed on as it is; without permission nothing reaches the bridge at either
    // length.
    for (const Case& c : std::vector<Case>{{true, 0, {-1}},
                                           {true, -5, {-1}},
                                           {true, 70, {70}},
                                           {false, 0, {}},
                                           {false, 70, {}}}) {
        game.bridge.vibrations.clear();
        sdk().setVibrateAvailable(c.allowed);
        sdk().VibrateOnce(c.milliseconds);
        EXPECT_EQ(game.bridge.vibrations, c.vibrations)
            << "allowed " << c.allowed << ", " << c.milliseconds << " ms";
    }
    // Vibrate itself does not ask.
    game.bridge.vibrations.clear();
    sdk().Vibrate(20);
    EXPECT_EQ(game.bridge.vibrations, (std::vector<int64_t>{20}));
}

TEST_F(SDKManagerTest, SwitchingVibrationOffCancelsAndLogs) {
    int cancels = game.bridge.cancels;
    sdk().setVibrateAvailable(false);
    EXPECT_EQ(game.bridge.cancels, cancels + 1);
    EXPECT_TRUE(game.captured.contains("VibrateSystem State: False"));
    sdk().setVibrateAvailable(true);
    EXPECT_EQ(game.bridge.cancels, cancels + 1);
    EXPECT_TRUE(game.captured.contains("VibrateSystem State: True"));
}

TEST_F(SDKManagerTest, NoVibratorSilencesVibrationWithOneWarning) {
    // Set before the process starts, because the vibrator check runs in the first frame and its
    // result decides vibrateAvailable().
    game.bridge.vibratorPresent = false;
    game.startProcess();
    game.frames(1);
    EXPECT_FALSE(SDKManager::Instance->vibrateAvailable());
    EXPECT_EQ(game.captured.count("VibrateSystem: Can't fint Vibrator on this platform."), 1u);
    game.bridge.vibrations.clear();
    SDKManager::Instance->VibrateOnce(70);
    EXPECT_TRUE(game.bridge.vibrations.empty());
}

TEST_F(SDKManagerTest, LanguageGoesOutAsANumberOnItsEvent) {
    PlayerSystem::Language = Define::Language::English;
    PlayerSystem::OnRefreshLanguage();
    PlayerSystem::Language = Define::Language::Chinese;
    PlayerSystem::OnRefreshLanguage();
    auto calls = game.bridge.calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "setLanguage");
    // std::get throws if the argument holds another type, so this also checks that the number goes
    // out as an int32_t, not as text.
    EXPECT_EQ(std::get<int32_t>(calls[0].argument), 2);
    EXPECT_EQ(std::get<int32_t>(calls[1].argument), 1);
}

TEST_F(SDKManagerTest, ScriptedNativeSideAnswersEveryCallAsTold) {
    game.bridge.replies["showRewardsVideoAd"] = {"OnShowRewardsVideoAdFinished"};
    int paid = 0;
    sdk().ShowRewardsVideoAd(hintRequest(), [&] { ++paid; });
    EXPECT_EQ(paid, 0) << "answers wait for the frame";
    game.frames(1);
    EXPECT_EQ(paid, 1);
}

TEST_F(SDKManagerTest, UnknownMessageIsLoggedAndDropped) {
    answer("OnSomethingElse");
    EXPECT_TRUE(game.captured.contains("unknown message \"OnSomethingElse\""));
}

TEST_F(SDKManagerTest, DestroyedServiceTakesNoMoreMessages) {
    int paid = 0;
    sdk().ShowRewardsVideoAd(hintRequest(), [&] { ++paid; });
    sdk().node().destroy();
    // Lets the destruction finish, so the service is gone before the message is queued.
    game.frames(1);
    game.bridge.answer("OnShowRewardsVideoAdFinished");
    game.bridge.pump();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(SDKManager::Instance, nullptr);
}

TEST_F(SDKManagerTest, DebugLinesOnlyWhileDebugIsSet) {
    PlayerSystem::IsDebug = false;
    MDebug::Log("quiet line");
    MDebug::LogError("quiet error");
    EXPECT_FALSE(game.captured.contains("quiet"));
    PlayerSystem::IsDebug = true;
    MDebug::Log("loud line");
    MDebug::LogError("loud error");
    // Put back before the assertions: a failing ASSERT_TRUE returns at once and would leave debug
    // on for the tests that follow.
    PlayerSystem::IsDebug = false;
    ASSERT_TRUE(game.captured.contains("loud line"));
    bool errorLevel = false;
    for (const auto& line : game.captured.lines()) {
        if (line.text.find("loud error") != std::string::npos) {
            errorLevel = line.level == engine::LogLevel::Error;
        }
    }
    EXPECT_TRUE(errorLevel);
}

}  // namespace
