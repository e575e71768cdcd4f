/*
 * Tests the level controller: camera fit, bubble shape, star marks, what a level start spends and
 * sets up, the countdown to failure, and the reload and home buttons. The pure geometry is asked
 * of LevelRules directly; the other tests build a LevelFixture, set Conf or PlayerSystem values in
 * the setup step that startLevel() runs before the level begins, then step frames and read the
 * manager. PlayerSystem and Conf are static and shared by the process, so a test sets the values
 * it depends on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_strip.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/level/level_rules.h"
#include "game/services/audio_manager.h"
#include "game/ui/ui_manager.h"
#include "level_fixture.h"

namespace {

using game_testing::LevelFixture;
using ServerBase::Config::Conf;

struct FitCase {
    int width, height;
    float size, titleY;
};

// A ratio of exactly 2 (1000x2000) still gets the plain size 5 and title height 25, while 2340 /
// 1080, about 2.17, gets 6.0667 and -35, so the switch lies above 2. The size is compared with a
// tolerance because the expected 6.0667 is rounded.
TEST(LevelCameraFit, TallScreensSeeMoreOfTheLevel) {
    for (FitCase c : {FitCase{1080, 2340, 6.0667f, -35}, FitCase{1080, 1920, 5, 25},
                      FitCase{1000, 2000, 5, 25}}) {
        auto fit = LevelRules::FitCamera(static_cast<float>(c.width), static_cast<float>(c.height));
        EXPECT_NEAR(fit.size, c.size, 1e-4) << c.width << "x" << c.height;
        EXPECT_EQ(fit.titleY, c.titleY) << c.width << "x" << c.height;
    }
}

TEST(LevelCameraFit, LevelStartFitsTheMainCameraToTheScreen) {
    for (FitCase c : {FitCase{1080, 2340, 6.0667f, -35}, FitCase{1080, 1920, 5, 25}}) {
        LevelFixture f(c.width, c.height);
        f.startLevel();
        auto* camera = engine::render::Camera::main(*f.world);
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->size(), c.size, 1e-4);
        ASSERT_NE(f.manager().title, nullptr);
        EXPECT_EQ(f.manager().title->node().localPosition().y, c.titleY);
    }
}

// A half ring has 26 outer points (0 to 25) at radius 0.9, then 26 inner ones (26 to 51) at 0.83,
// in steps of 7.2 degrees: 25 * 7.2 = 180. Point 13 is 93.6 degrees from the top, close to the
// widest place, so the sign of its x tells the halves apart. Point 51 is back at the top, on the
// inner arc.
TEST(LevelBubble, HalfRingsRunDownTheOuterArcAndBackUpTheInner) {
    auto left = LevelRules::BubbleHalfRing(true);
    auto right = LevelRules::BubbleHalfRing(false);
    ASSERT_EQ(left.size(), 52u);
    ASSERT_EQ(right.size(), 52u);
    EXPECT_NEAR(left[0].y, 0.9f, 1e-5);
    EXPECT_NEAR(left[13].x, -0.9f * std::sin(13 * 7.2f * 3.14159265f / 180), 1e-5);
    EXPECT_LT(left[13].x, 0);  // the left half bulges left
    EXPECT_GT(right[13].x, 0);
    EXPECT_NEAR(left[26].length(), 0.83f, 1e-5);
    EXPECT_NEAR(left[51].y, 0.83f, 1e-5);
}

TEST(LevelStart, StarMarksSitAtTheirPercentOfTheBar) {
    LevelFixture f;
    f.startLevel(1, [] {
        Conf::Level[1].twoStar = 40;
        Conf::Level[1].threeStar = 70;
    });
    auto& m = f.manager();
    ASSERT_EQ(m.standards.size(), 2u);
    // The bar runs from -1.9 to 1.9, so 40 % is -1.9 + 0.4 * 3.8 = -0.38 and 70 % is -1.9 + 0.7 *
    // 3.8 = 0.76.
    EXPECT_NEAR(m.standards[0]->localPosition().x, -0.38f, 1e-5);
    EXPECT_NEAR(m.standards[1]->localPosition().x, 0.76f, 1e-5);
}

// A level still starts at zero energy, and the field and the getter must agree on the result.
TEST(LevelStart, SpendsOneEnergyButNeverGoesBelowZero) {
    for (auto [before, after] : {std::pair{1, 0}, std::pair{0, 0}}) {
        LevelFixture f;
        f.startLevel(1, [before] { PlayerSystem::Energy = before; });
        EXPECT_EQ(PlayerSystem::Energy, after);
        EXPECT_EQ(PlayerSystem::GetEnergy(), after);
    }
}

TEST(LevelStart, PreparesTapsGlassAndInk) {
    LevelFixture f;
    f.startLevel();
    auto& m = f.manager();
    EXPECT_EQ(m.waterTap.size(), 1u);
    ASSERT_NE(m.glass, nullptr);
    EXPECT_EQ(m.glass->get<engine::physics::Body>()->type(), engine::physics::BodyType::Static);
    EXPECT_EQ(PlayerSystem::PenPercent, 1.0f);
    EXPECT_EQ(PlayerSystem::CurrentLevelStars, 3);
    EXPECT_TRUE(PlayerSystem::CanDrawLine);
    EXPECT_FALSE(m.isStartTime);
    EXPECT_EQ(m.title->text(), Conf::Level[1].levelName);
}

// Runs frames until the controller's timer reaches `seconds`.
void TimerTo(LevelFixture& f, float seconds) {
    while (f.manager().time < seconds) f.frames(1);
}

TEST(LevelCountdown, CountsTheLastThreeSecondsAndRestartsWithWater) {
    LevelFixture f;
    f.startLevel();
    auto& m = f.manager();
    // The timer is switched on by hand, so this test needs no stroke.
    m.isStartTime = true;
    m.time = 0;
    engine::Node& countdown = m.countdown->node();

    TimerTo(f, 3.9f);
    EXPECT_FALSE(countdown.activeSelf());
    TimerTo(f, 4.0f);
    EXPECT_TRUE(countdown.activeSelf());
    EXPECT_EQ(m.countdown->sprite().sprite, "3");
    TimerTo(f, 5.0f);
    EXPECT_EQ(m.countdown->sprite().sprite, "2");
    TimerTo(f, 5.5f);

    // A particle reaches the glass.
    PlayerSystem::OnReloadScene();
    PlayerSystem::OnRefreshTime();
    EXPECT_EQ(m.time, 0);
    EXPECT_FALSE(countdown.activeSelf());

    TimerTo(f, 5.9f);
    EXPECT_FALSE(countdown.activeSelf()) << "3 and 2 are shown once an attempt";
    TimerTo(f, 6.0f);
    // The timer had only got to 5.5 s before it was set back, so the 1 was not used up and still
    // comes at 6 s.
    EXPECT_TRUE(countdown.activeSelf());
    EXPECT_EQ(m.countdown->sprite().sprite, "1");
}

// Counts the live children of the audio manager's node with this name; a destroyed one may still
// be listed, so it is skipped.
int SoundsNamed(const std::string& name) {
    int n = 0;
    for (engine::Node* sound : AudioManager::GetInstance()->node().children()) {
        n += !sound->isDestroyed() && sound->name() == name;
    }
    return n;
}

// The attempt fails on the frame that brings the time since the first stroke to 7 s (the
// 420th at 60 frames a second), not one before or after; the digits come at 4, 5 and 6 s.
TEST(LevelCountdown, SevenSecondsAfterTheFirstStrokeWithoutWaterReloadTheLevel) {
    LevelFixture f;
    f.startLevel(1, [] { PlayerSystem::Energy = 3; });
    GameManager& m = f.manager();
    // Counts are compared with these starting values, not with zero, since starting the level has
    // already loaded scenes.
    const int fails = PlayerSystem::ShowTipFailTimes;
    const uint64_t loads = f.world->sceneLoads();
    const int level = f.world->sceneBuildIndex();

    // A stroke drawn a tenth of a unit a frame, then let go.
    constexpr double kFrame = 1.0 / 60.0;
    using engine::input::PointerAction;
    std::vector<engine::input::PointerEvent> stroke{{0, PointerAction::Down, {-1.5f, 0}}};
    for (int i = 1; i <= 30; ++i) {
        stroke.push_back({(i + 1) * kFrame, PointerAction::Move, {-1.5f + 0.1f * i, 0}});
    }
    stroke.push_back({33 * kFrame, PointerAction::Up, {1.5f, 0}});
    f.pointer(std::move(stroke));
    // The release comes 33 frames in, so 60 is a bound that keeps a broken start from hanging the
    // test. Leaving the loop on the very frame the timer starts makes the frame numbers below
    // count from the stroke.
    for (int i = 0; i < 60 && !m.isStartTime; ++i) f.frames(1);
    ASSERT_TRUE(m.isStartTime) << "the stroke did not start the timer";
    ASSERT_EQ(m.time, 0);  // the stroke's own frame counts nothing

    // Each digit the countdown is given, with the frame (since the stroke) that gave it.
    // The picture is cleared after every frame so that a digit given twice shows twice.
    std::vector<std::pair<int, std::string>> digits;
    auto frame = [&](int n) {
        f.frames(1);
        const std::string& shown = m.countdown->sprite().sprite;
        if (!shown.empty()) {
            digits.emplace_back(n, shown);
            m.countdown->setSprite(engine::ui::SpriteRef{});
        }
    };
    constexpr int kFailFrame = 420;
    for (int n = 1; n < kFailFrame; ++n) frame(n);  // to 6.983 s
    EXPECT_EQ(SoundsNamed("failed"), 0);
    EXPECT_EQ(PlayerSystem::ShowTipFailTimes, fails);
    EXPECT_FALSE(f.world->sceneLoadPending());
    EXPECT_EQ(digits,
              (std::vector<std::pair<int, std::string>>{{240, "3"}, {300, "2"}, {360, "1"}}));

    // 7.0 s: the failure sound, one failure counted, and the same scene loaded again
    // once the fade through black has covered the screen.
    f.frames(1);
    EXPECT_EQ(SoundsNamed("failed"), 1);
    EXPECT_EQ(PlayerSystem::ShowTipFailTimes, fails + 1);
    f.frames(15);
    EXPECT_EQ(f.world->sceneLoads(), loads + 1);
    EXPECT_EQ(f.world->sceneBuildIndex(), level);
}

// The home button is held to the same rule: once the level is passed, neither press counts a
// failure or starts a scene load.
TEST(LevelButtons, ReloadIsIgnoredOnceTheLevelIsPassed) {
    LevelFixture f;
    f.startLevel(1, [] { PlayerSystem::Energy = 3; });
    PlayerSystem::IsPassCurrentLevel = true;
    int fails = PlayerSystem::ShowTipFailTimes;
    f.manager().OnReloadClick();
    f.manager().OnHomeClick();
    EXPECT_EQ(PlayerSystem::ShowTipFailTimes, fails);
    EXPECT_FALSE(f.world->sceneLoadPending());
}

TEST(LevelButtons, ReloadWithoutEnergyOpensTheTipAndStillCountsAFailure) {
    LevelFixture f;
    // With no energy the reload cannot be paid for, so no load is pending, yet the failure is
    // counted before the tip is dealt with by the player.
    f.startLevel(1, [] { PlayerSystem::Energy = 0; });
    int fails = PlayerSystem::ShowTipFailTimes;
    f.manager().OnReloadClick();
    EXPECT_EQ(PlayerSystem::ShowTipFailTimes, fails + 1);
    EXPECT_FALSE(f.world->sceneLoadPending());
    ASSERT_NE(UIManager::Current, nullptr);
    engine::Node* tip = UIManager::Current->node().find("TipPanel");
    ASSERT_NE(tip, nullptr);
    f.frames(2);
    EXPECT_FALSE(PlayerSystem::CanDrawLine);
}

TEST(LevelButtons, ReloadWithEnergyLoadsTheSceneAgain) {
    LevelFixture f;
    // Starting the level spends one of the three, which leaves enough for the reload.
    f.startLevel(1, [] { PlayerSystem::Energy = 3; });
    f.manager().OnReloadClick();
    // Read after the click on purpose: the load must come during the fade, not inside
    // OnReloadClick().
    uint64_t loads = f.world->sceneLoads();
    f.frames(15);  // the fade through black
    EXPECT_EQ(f.world->sceneLoads(), loads + 1);
}

}  // namespace
