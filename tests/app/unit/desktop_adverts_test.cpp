/*
 * Drives the desktop build's adverts, vibration and analytics through SDKManager, the way game
 * code asks for them, and checks what the player would see and be granted. Each DesktopGame is a
 * fresh game in one advert mode, drawn or hidden. A test makes a request, moves game time on with
 * frames() or seconds(), then looks at the callback counters, the bridge's overlay and banner, or
 * the nodes in the world. Timing matters throughout: an advert runs for about five seconds, so the
 * waits are chosen to fall just before or just after its end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/advert_overlay.h"
#include "app/desktop_bridge.h"
#include "desktop_game.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/services/reward_video.h"
#include "game/services/sdk_manager.h"

namespace {

using app::AdvertMode;
using app::Presentation;
using app_testing::DesktopGame;

std::string coinRequest() {
    return RewardVideo{"Coin", 50, "", "", 0}.ToJson();
}

int bannerMasks(const DesktopGame& game) {
    int n = 0;
    for (engine::Node* root : game.world.roots()) {
        // A destroyed root may still be listed, so it is left out of the count.
        if (root->name() == "BannerMask" && !root->isDestroyed()) ++n;
    }
    return n;
}

TEST(DesktopAdverts, ClosingBeforeTheEndGrantsNothingAndWatchingGrantsOnce) {
    DesktopGame game(AdvertMode::Show);
    int granted = 0;
    SDKManager::Instance->ShowRewardsVideoAd(coinRequest(), [&] { ++granted; });
    game.frames(1);
    app::AdvertOverlay* overlay = game.bridge.overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->kind(), app::AdvertOverlay::Kind::Rewarded);

    game.seconds(2);
    // About three of the five seconds should be left, so the close below comes well before the
    // end.
    EXPECT_GT(overlay->secondsLeft(), 2.5);
    ASSERT_TRUE(game.click("AdvertOverlay/Card/CloseButton"));
    EXPECT_EQ(game.bridge.overlay(), nullptr);
    EXPECT_EQ(game.find("AdvertOverlay"), nullptr);
    // Longer than a whole advert, so a countdown still running after the close would show up as a
    // grant.
    game.seconds(8);
    EXPECT_EQ(granted, 0) << "an advert closed early must grant nothing";
    EXPECT_TRUE(SDKManager::Instance->HasPendingRewardsVideo()) << "it waits for the next request";

    // The first request is still pending and its callback raises the same counter, so the count of
    // 1 below also shows that the two requests together pay once.
    SDKManager::Instance->ShowRewardsVideoAd(coinRequest(), [&] { ++granted; });
    game.seconds(4.8);
    ASSERT_NE(game.bridge.overlay(), nullptr);
    EXPECT_EQ(granted, 0);
    // The waits add up to 5.2 seconds: nothing at 4.8, the grant by 5.2.
    game.seconds(0.4);
    EXPECT_EQ(granted, 1);
    game.seconds(2);
    EXPECT_EQ(game.bridge.overlay(), nullptr) << "the overlay goes by itself after the end";
    // Pressing where the close button was, after the end, pays nothing more.
    game.click("AdvertOverlay/Card/CloseButton");
    game.seconds(1);
    EXPECT_EQ(granted, 1);
}

TEST(DesktopAdverts, CloseAfterTheEndOnlyTakesTheOverlayAway) {
    DesktopGame game(AdvertMode::Show, Presentation::Hidden);
    int granted = 0;
    SDKManager::Instance->ShowRewardsVideoAd(coinRequest(), [&] { ++granted; });
    // Just past the end but before the overlay goes by itself, so its close button can still be
    // pressed. The grant has already come by then, and the press must not add another.
    game.seconds(5.1);
    ASSERT_NE(game.bridge.overlay(), nullptr);
    EXPECT_TRUE(game.bridge.overlay()->finished());
    EXPECT_EQ(granted, 1);
    ASSERT_TRUE(game.click("AdvertOverlay/Card/CloseButton"));
    EXPECT_EQ(game.bridge.overlay(), nullptr);
    EXPECT_EQ(granted, 1);
}

TEST(DesktopAdverts, InterstitialOverlayCompletesItsOwnKind) {
    DesktopGame game(AdvertMode::Show, Presentation::Hidden);
    int video = 0, interstitial = 0;
    // Both requests are made before a frame runs, so the second has to replace the first at once
    // or in the next frame.
    SDKManager::Instance->ShowRewardsVideoAd(coinRequest(), [&] { ++video; });
    // A second advert while one shows closes the first, unfinished.
    SDKManager::Instance->ShowInterstitialAd(RewardVideo{"Hint", 1, "", "", 0}.ToJson(),
                                             [&] { ++interstitial; });
    game.frames(1);
    ASSERT_NE(game.bridge.overlay(), nullptr);
    EXPECT_EQ(game.bridge.overlay()->kind(), app::AdvertOverlay::Kind::Interstitial);
    // Long enough for either advert to finish, so a video count of 0 shows that the replaced one
    // was not left counting underneath.
    game.seconds(6);
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(video, 0);
}

TEST(DesktopAdverts, OverlayCountsOnThoughPlayIsPaused) {
    DesktopGame game(AdvertMode::Show, Presentation::Hidden);
    int granted = 0;
    // At scale 0 scaled time stands still, so the grant can come only if the overlay counts
    // unscaled time.
    game.world.setTimeScale(0);
    SDKManager::Instance->ShowRewardsVideoAd(coinRequest(), [&] { ++granted; });
    game.seconds(5.2);
    game.world.setTimeScale(1);
    EXPECT_EQ(granted, 1);
}

// What each mode does with a rewarded video, an interstitial and a banner, with nothing
// drawn (as a headless run).
TEST(DesktopAdverts, ModesAnswerAtOnceNeverOrNotAtAll) {
    struct Case {
        AdvertMode mode;
        // How many times each callback is expected to run.
        int video, interstitial;
        bool banner;
    };
    for (const Case& c : {Case{AdvertMode::Watch, 1, 1, true}, Case{AdvertMode::Skip, 0, 0, true},
                          Case{AdvertMode::Off, 0, 0, false}}) {
        // Adds the mode's number to a failure message, since all the cases share the same lines.
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A new game for each mode, so no pending request or banner carries over to the next case.
        DesktopGame game(c.mode, Presentation::Hidden);
        int video = 0, interstitial = 0;
        SDKManager::Instance->ShowRewardsVideoAd(coinRequest(), [&] { ++video; });
        SDKManager::Instance->ShowInterstitialAd(coinRequest(), [&] { ++interstitial; });
        SDKManager::Instance->ShowBannerAd();
        // Neither counter can go below zero, so a sum of 0 means that both are 0.
        EXPECT_EQ(video + interstitial, 0)
            << "answers come on the next frame, never inside the call";
        game.frames(2);
        EXPECT_EQ(video, c.video);
        EXPECT_EQ(interstitial, c.interstitial);
        EXPECT_EQ(game.bridge.overlay(), nullptr) << "no advert screen outside show mode";
        EXPECT_EQ(bannerMasks(game), c.banner ? 1 : 0);
        EXPECT_EQ(game.bridge.banner() != nullptr, c.banner);
    }
}

TEST(DesktopAdverts, BannerStripShowsOnceAndItsCloseButtonClosesTheMask) {
    DesktopGame game(AdvertMode::Show);
    SDKManager::Instance->ShowBannerAd();
    game.frames(1);
    ASSERT_NE(game.bridge.banner(), nullptr);
    EXPECT_TRUE(game.bridge.banner()->persistent());
    EXPECT_EQ(bannerMasks(game), 1);
    // Asks while the strip is still up; the mask count would become 2 if this built a second one.
    SDKManager::Instance->ShowBannerAd();  // the schedule asks again while it is up
    game.frames(1);
    EXPECT_EQ(bannerMasks(game), 1) << "one strip, one mask";

    // The test presses only the strip's button, so the mask has to be taken away by the banner's
    // own closing.
    ASSERT_TRUE(game.click("AdvertBanner/Strip/CloseButton"));
    game.frames(1);
    EXPECT_EQ(game.bridge.banner(), nullptr);
    EXPECT_EQ(bannerMasks(game), 0);

    SDKManager::Instance->ShowBannerAd();  // the next round shows it again
    game.frames(1);
    EXPECT_NE(game.bridge.banner(), nullptr);
    EXPECT_EQ(bannerMasks(game), 1);
    // Strip and mask stay through a scene change.
    game.world.loadScene("LevelMenu");
    game.frames(2);
    EXPECT_NE(game.bridge.banner(), nullptr);
    EXPECT_EQ(bannerMasks(game), 1);
}

TEST(DesktopAdverts, VibrationShakesTheViewAndPutsItBack) {
    DesktopGame game(AdvertMode::Off);
    ASSERT_TRUE(SDKManager::Instance->vibrateAvailable());
    engine::Node* camera = game.world.findWithTag(engine::render::Camera::kMainTag);
    ASSERT_NE(camera, nullptr);
    auto* view = camera->get<engine::render::Camera>();
    ASSERT_NE(view, nullptr);
    // The strokes hang under the camera: a shake must move the view, not them.
    engine::Node* stroke = game.world.createNode("Stroke", camera);
    // Off the origin in both axes, so a camera node that moved or turned would show in the
    // stroke's world position.
    stroke->setLocalPosition({1, 2, 0});
    const engine::Vec3 rest = camera->localPosition();
    const engine::Vec2 looking = view->position();
    const engine::Vec3 strokeAt = stroke->position();
    SDKManager::Instance->VibrateOnce(0);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        game.frames(1);
        // One displaced frame is enough, as a shake may pass through its rest position in others.
        // The node checks below must hold in every frame: only the view's position may change.
        moved = moved || view->position().x != looking.x;
        EXPECT_EQ(camera->localPosition().x, rest.x);
        EXPECT_EQ(stroke->position().x, strokeAt.x);
        EXPECT_EQ(stroke->position().y, strokeAt.y);
    }
    EXPECT_TRUE(moved);
    // Time for the shake to run out. The comparison is exact, so the view has to be put back to
    // its old position and not merely close to it.
    game.seconds(0.5);
    EXPECT_EQ(view->position().x, looking.x);
    EXPECT_EQ(view->position().y, looking.y);

    // Switching vibration off stops a shake at once.
    SDKManager::Instance->Vibrate(300);
    game.frames(3);
    // No frame runs between this call and the check, so the view must be restored inside the call
    // itself.
    SDKManager::Instance->setVibrateAvailable(false);
    EXPECT_EQ(view->position().x, looking.x);
}

TEST(DesktopAdverts, NothingDrawnMeansNoVibrator) {
    DesktopGame game(AdvertMode::Off, Presentation::Hidden);
    EXPECT_FALSE(SDKManager::Instance->vibrateAvailable());
    // Looks for the log line as the game writes it, so the two texts have to change together.
    EXPECT_TRUE(game.captured.contains("VibrateSystem: Can't fint Vibrator on this platform."));
}

TEST(DesktopAdverts, AnalyticsAreOneJsonObjectALine) {
    DesktopGame game(AdvertMode::Watch, Presentation::Hidden);
    SDKManager::Instance->SetAnalytics("n_event_start");
    // Quotes and a line break would split or spoil the line if written raw; the name must come
    // back unchanged after parsing.
    SDKManager::Instance->SetAnalytics("name with \"quotes\"\nand a line break");
    SDKManager::Instance->ShowRewardsVideoAd(coinRequest(), [] {});
    auto lines = game.analyticsLines();
    std::vector<std::string> events;
    for (const std::string& line : lines) {
        // With exceptions off, a bad line gives a discarded value, which is not an object, so the
        // assertion below reports it with its text.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        ASSERT_TRUE(j["time"].is_string()) << line;
        events.push_back(j["event"].get<std::string>());
    }
    // The first event is logged while the game starts, before this test sends its own, and the
    // last comes from the video request without a frame being run.
    EXPECT_EQ(events,
              (std::vector<std::string>{"n_event_home", "n_event_start",
                                        "name with \"quotes\"\nand a line break", "n_video_all"}));
    // Compares the raw text as well, because parsing would hide a change in key order or spacing.
    EXPECT_EQ(lines.front(), R"({"time":"2026-06-01 09:00:00","event":"n_event_home"})");
}

}  // namespace
