/*
 * Drives the scene transition overlay through whole scene changes on a fixed clock and checks,
 * between frames, what a player could see and press. A request through In covers the screen and
 * then loads the target scene; Out, called by the new scene's start or by the test itself,
 * uncovers it. The tests watch the panel's state, the mask's colour, the curtain clips and the
 * captured log. One panel pointer serves a whole test because the panel outlives scene loads,
 * while the Menu button belongs to its scene and must be hooked again after each load of it.
 */
#include "game/ui/scene_transition_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../engine/test_world.h"
#include "../../engine/ui/ui_boxes.h"
#include "engine/anim/clip_player.h"
#include "engine/input/input_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_input.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/game_setup.h"

namespace {

using engine::Vec2;
using engine::input::PointerAction;
using State = SceneTransitionPanel::State;
using P = SceneTransitionPanel;

// Has to stay inside the Press box that SetUp writes with the numbers 100, 100, 200, 100. If the
// two drift apart, tests that expect no click would pass for the wrong reason.
constexpr Vec2 kOnButton{200, 150};

// What a real scene does on start: uncovers the screen.
struct UncoversOnStart : engine::Component {
    // Runs in the frame after the load, not during it: the fade test sees an OutCount of 0 when
    // the scene name changes and 1 a frame later. The null check lets the scene start without an
    // overlay.
    void onStart() override {
        if (SceneTransitionPanel::Instance) SceneTransitionPanel::Instance->Out();
    }
};

// The shipped overlay template and curtain clips over three small scenes: "Menu" with a
// button under the overlay, "Level" that uncovers on start, and "Forgetful" that never
// does. A set clock of 1/60 s frames drives everything.
struct SceneTransitionTest : ::testing::Test {
    // Members are destroyed in reverse order, so the four systems below go before the world held
    // in here. The world is given plain pointers to them, which is why TearDown removes them by
    // hand.
    testing_support::TestWorld t;
    engine::input::InputSystem input;
    engine::ui::CanvasSystem canvases;
    engine::ui::UiInput ui;
    engine::tween::TweenSystem tweens;
    SceneTransitionPanel* panel = nullptr;
    int clicks = 0;

    void SetUp() override {
        // The look flag is static and would carry over from one test to the next, so it is reset
        // here and again in TearDown.
        PlayerSystem::ResetState();
        game::registerGameComponents(t.registry);
        t.registry.add<UncoversOnStart>("UncoversOnStart");
        t.world->addSystem(&input);
        t.world->addSystem(&canvases);
        t.world->addSystem(&ui);
        t.world->addSystem(&tweens);
        canvases.setScreenSize({750, 1334});
        // The real template and clips are copied next to the small scenes written below, so the
        // timings and drape positions checked here depend on the shipped assets and change with
        // them.
        for (const char* file : {"Prefabs/SceneTransitionPanel.json",
                                 "Animations/CurtainClose.json", "Animations/CurtainOpen.json"}) {
            std::filesystem::create_directories((t.assets.path() / file).parent_path());
            std::filesystem::copy_file(std::filesystem::path(INKFLOW_ASSETS_DIR) / file,
                                       t.assets.path() / file);
        }
        // Order matters: Menu is build index 0, Level 1 and Forgetful 2. Tests reach Level as
        // Menu's index plus one and use 3 as the first index past the end.
        t.assets.write("Scenes/build.json", R"(["Menu", "Level", "Forgetful"])");
        t.assets.write("Scenes/Menu.json",
                       R"({"objects": [)" +
                           ui_testing::canvas(ui_testing::box("Press", 100, 100, 200, 100,
                                                              R"({"type": "Image"},
                                                                 {"type": "Button"})")) +
                           "]}");
        t.assets.write("Scenes/Level.json",
                       R"({"objects": [{"name": "Start", "components": [
                           {"type": "UncoversOnStart"}]}]})");
        t.assets.write("Scenes/Forgetful.json", R"({"objects": [{"name": "Camera"}]})");
        GameHost::Attach(t.world.get(), nullptr, nullptr);
        panel = SceneTransitionPanel::GetInstance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // dereference a null panel.
        ASSERT_NE(panel, nullptr);
        openMenu();
    }
    void TearDown() override {
        // Clearing the world has to destroy the panel too, and the panel must then reset Instance.
        // This happens while the systems are still attached; they are removed afterwards, last
        // added first.
        t.world->clear();
        EXPECT_EQ(SceneTransitionPanel::Instance, nullptr);
        t.world->removeSystem(&tweens);
        t.world->removeSystem(&ui);
        t.world->removeSystem(&canvases);
        t.world->removeSystem(&input);
        GameHost::Reset();
        PlayerSystem::ResetState();
    }

    // Leaves a fresh Menu with one listener on its button and a zero count. The listener is lost
    // with the scene, so a test that comes back to Menu and wants to count clicks has to call this
    // again.
    void openMenu() {
        ASSERT_TRUE(t.world->loadSceneNow("Menu"));
        t.frames(1);
        clicks = 0;
        t.world->find("Canvas/Press")->get<engine::ui::Button>()->onClick().add([this] {
            ++clicks;
        });
    }
    // Costs two frames, one for the press and one for the release. Tests that measure time must
    // add them, as the "2 +" and "62 +" sums below do.
    void tap() {
        input.push(PointerAction::Down, kOnButton);
        t.frames(1);
        input.push(PointerAction::Up, kOnButton);
        t.frames(1);
    }
    float alpha() const { return panel->Mask()->color().a; }
    bool blocking() const { return panel->Mask()->raycastTarget(); }
    engine::anim::ClipPlayer& curtain() const {
        return *panel->Curtain()->get<engine::anim::ClipPlayer>();
    }
    // Local to the curtain, so the curtain's scale is not included: 0 means closed, and clearly
    // negative means drawn aside to the left.
    float leftDrapeX() const { return panel->Curtain()->find("Left")->localPosition().x; }
    // Frames run until `done` holds; -1 when it never does within `limit`.
    template <typename Done>
    int framesUntil(Done done, int limit = 600) {
        // A frame runs before the first check, so the result is at least 1 even if the condition
        // held already. The default limit of 600 frames is 10 s of game time.
        for (int n = 1; n <= limit; ++n) {
            t.frames(1);
            if (done()) return n;
        }
        return -1;
    }
    bool inLevel() const { return t.world->sceneName() == "Level"; }
};

TEST_F(SceneTransitionTest, AtRestTheMaskIsAlmostClearAndLetsPressesThrough) {
    EXPECT_EQ(panel->node().name(), "SceneTransitionPanel");
    EXPECT_EQ(panel->state(), State::Idle);
    // The resting alpha is 1/255 rather than zero, so "clear" is compared with that value
    // throughout.
    EXPECT_FLOAT_EQ(alpha(), 1.0f / 255.0f);
    EXPECT_EQ(panel->Mask()->color().r, 0.0f);
    EXPECT_FALSE(blocking());
    tap();
    EXPECT_EQ(clicks, 1);
    // It draws above every scene's canvas, so it can block their controls.
    EXPECT_GT(panel->node().get<engine::ui::Canvas>()->sortingOrder(), 100);
}

TEST_F(SceneTransitionTest, FadeDarkensThenLoadsThenTheNewSceneClearsIt) {
    ASSERT_TRUE(panel->In("Level", false));
    EXPECT_FALSE(PlayerSystem::IsShowChangeSceneAnimation);
    EXPECT_EQ(panel->state(), State::Covering);
    EXPECT_TRUE(blocking());
    tap();
    EXPECT_EQ(clicks, 0) << "presses under a covering overlay reach nothing";
    // The tap has run two of the fade's roughly twelve frames, so the mask must be strictly
    // between its resting value and black.
    EXPECT_GT(alpha(), 1.0f / 255.0f);
    EXPECT_LT(alpha(), 1.0f);

    // The 2 stands for the tap's frames. A fade of 0.2 s is 12 frames, and the tolerance of 2.5
    // frames accepts totals from 10 to 14. A timeout adds -1, giving 1, and fails the check.
    int frames = 2 + framesUntil([&] { return inLevel(); });
    EXPECT_NEAR(frames / 60.0, P::FadeSeconds, 2.5 / 60.0);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "fully black when the old scene goes";
    EXPECT_EQ(panel->state(), State::Covered);
    // At this moment the load is done but the new scene's start has not run, so the screen must
    // still be fully covered.
    EXPECT_EQ(panel->OutCount(), 0);
    t.frames(1);
    // The level's start has called Out: the mask clears over the same 0.2 s.
    EXPECT_EQ(panel->OutCount(), 1);
    EXPECT_EQ(panel->state(), State::Uncovering);
    EXPECT_TRUE(blocking());
    int clear = framesUntil([&] { return panel->state() == State::Idle; });
    EXPECT_NEAR(clear / 60.0, P::FadeSeconds, 2.5 / 60.0);
    EXPECT_FLOAT_EQ(alpha(), 1.0f / 255.0f);
    EXPECT_FALSE(blocking());
}

TEST_F(SceneTransitionTest, CurtainClosesForOnePointTwoSecondsThenLoadsAndOpensAtOnce) {
    ASSERT_TRUE(panel->In("Level", true));
    EXPECT_TRUE(PlayerSystem::IsShowChangeSceneAnimation);
    EXPECT_TRUE(curtain().isPlaying("close"));
    EXPECT_TRUE(blocking());
    // The cover lasts 1.2 s, or 72 frames, so after 60 the drapes have met but the load is still
    // ahead.
    t.frames(60);  // 1 s: closed, still in the old scene
    EXPECT_EQ(t.world->sceneName(), "Menu");
    EXPECT_FLOAT_EQ(leftDrapeX(), 0.0f) << "the drapes meet within the wait";
    EXPECT_FLOAT_EQ(alpha(), 1.0f / 255.0f) << "only the curtain covers; the mask stays clear";
    tap();
    EXPECT_EQ(clicks, 0);

    // 60 frames of waiting plus the tap's 2 make 62, so about 10 more should bring the load at
    // frame 72.
    int frames = 62 + framesUntil([&] { return inLevel(); });
    EXPECT_NEAR(frames / 60.0, P::CurtainSeconds, 2.5 / 60.0);
    EXPECT_TRUE(blocking()) << "covered while the new scene is built";
    t.frames(1);
    EXPECT_EQ(panel->OutCount(), 1);
    EXPECT_TRUE(curtain().isPlaying("open"));
    EXPECT_FALSE(blocking()) << "input comes back while the curtain still opens";
    // Unlike a fade, the curtain look goes straight to Idle when uncovered; the "open" clip plays
    // on with nothing blocked.
    EXPECT_EQ(panel->state(), State::Idle);
    // Together with the frame above this makes 60, so the opening clip has to finish within 1 s.
    t.frames(59);
    EXPECT_FALSE(curtain().isPlaying());
    EXPECT_LE(leftDrapeX(), -250.0f) << "the drapes end off the screen";
}

TEST_F(SceneTransitionTest, LoadsByBuildPositionWithEitherLook) {
    for (bool curtainLook : {true, false}) {
        SCOPED_TRACE(curtainLook ? "curtain" : "fade");
        // The first pass ends in Level, so Menu must be loaded again or the index plus one would
        // point at Forgetful.
        openMenu();
        ASSERT_TRUE(panel->In(t.world->sceneBuildIndex() + 1, curtainLook));
        EXPECT_NE(framesUntil([&] { return inLevel(); }), -1);
        EXPECT_NE(framesUntil([&] { return panel->state() == State::Idle; }), -1);
        EXPECT_FALSE(blocking());
    }
}

TEST_F(SceneTransitionTest, OutMirrorsTheLatestLook) {
    ASSERT_TRUE(panel->In("Level", true));
    framesUntil([&] { return inLevel(); });
    ASSERT_TRUE(panel->In("Menu", false));  // the curtain's "open" still plays
    EXPECT_FALSE(PlayerSystem::IsShowChangeSceneAnimation);
    framesUntil([&] { return t.world->sceneName() == "Menu"; });
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    // Nothing in Menu calls Out, so the test does it, and the mask is still fully black when it
    // happens.
    panel->Out();
    EXPECT_EQ(panel->state(), State::Uncovering) << "a fade is cleared, not opened at once";
    EXPECT_TRUE(blocking());
    framesUntil([&] { return panel->state() == State::Idle; });
    EXPECT_FLOAT_EQ(alpha(), 1.0f / 255.0f);
}

TEST_F(SceneTransitionTest, ASecondRequestWhileCoveringIsRefusedWithOneLine) {
    struct Case {
        bool firstCurtain, secondCurtain;
    };
    for (Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.firstCurtain) + std::to_string(c.secondCurtain));
        openMenu();
        uint64_t loads = t.world->sceneLoads();
        ASSERT_TRUE(panel->In("Level", c.firstCurtain));
        // Three frames fall well inside both covers, 12 frames for the fade and 72 for the
        // curtain, so the second request always meets a panel that is still covering.
        t.frames(3);
        size_t lines = t.captured.lines().size();
        EXPECT_FALSE(panel->In("Forgetful", c.secondCurtain));
        ASSERT_EQ(t.captured.lines().size(), lines + 1);
        EXPECT_NE(t.captured.lines().back().text.find("Forgetful"), std::string::npos);
        EXPECT_EQ(PlayerSystem::IsShowChangeSceneAnimation, c.firstCurtain) << "look kept";
        framesUntil([&] { return inLevel(); });
        framesUntil([&] { return panel->state() == State::Idle; });
        // Two more seconds outlast either cover, so a second request that had been queued instead
        // of refused would have loaded Forgetful by now.
        t.frames(120);
        EXPECT_EQ(t.world->sceneName(), "Level");
        EXPECT_EQ(t.world->sceneLoads(), loads + 1) << "loaded once";
    }
}

TEST_F(SceneTransitionTest, AMissingSceneLogsOnceAndLeavesTheCurrentOneRunningAndUncovered) {
    struct Case {
        const char* what;
        std::function<bool()> request;
        const char* named;
    };
    // The cases run one after another on the same Menu without a reload, so anything a refused
    // request leaves behind also shows up in the next case. The indexes 3 and -1 lie just outside
    // the build list's 0 to 2.
    std::vector<Case> cases = {
        {"unknown name, curtain", [&] { return panel->In("Nowhere", true); }, "Nowhere"},
        {"unknown name, fade", [&] { return panel->In("Nowhere", false); }, "Nowhere"},
        {"past the build, curtain", [&] { return panel->In(3, true); }, "build index 3"},
        {"negative index, fade", [&] { return panel->In(-1, false); }, "build index -1"},
        {"leaves the folder", [&] { return panel->In("../Menu", true); }, "../Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t lines = t.captured.lines().size();
        EXPECT_FALSE(c.request());
        ASSERT_EQ(t.captured.lines().size(), lines + 1);
        const std::string& line = t.captured.lines().back().text;
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
        EXPECT_NE(line.find("Menu"), std::string::npos) << "says where it stays: " << line;
        EXPECT_EQ(panel->state(), State::Idle);
        // 90 frames are 1.5 s, longer than the 1.2 s curtain cover, so a cover started by mistake
        // would have had time to load or to show.
        t.frames(90);
        EXPECT_EQ(t.world->sceneName(), "Menu");
        EXPECT_FLOAT_EQ(alpha(), 1.0f / 255.0f);
        EXPECT_FALSE(curtain().isPlaying("close"));
        EXPECT_LT(leftDrapeX(), -200.0f);
        clicks = 0;
        tap();
        EXPECT_EQ(clicks, 1) << "the menu still takes presses";
    }
}

TEST_F(SceneTransitionTest, OutWithNothingCoveredKeepsTheMaskClearAndInputOpen) {
    panel->Out();
    // 20 frames outlast the 12 of a fade. Checking each of them catches a brief jump to black that
    // an end check would miss.
    for (int i = 0; i < 20; ++i) {
        t.frames(1);
        EXPECT_FLOAT_EQ(alpha(), 1.0f / 255.0f);
        EXPECT_FALSE(blocking());
    }
    EXPECT_EQ(panel->state(), State::Idle);
}

TEST_F(SceneTransitionTest, OutWhileStillCoveringWaitsForTheNewScene) {
    ASSERT_TRUE(panel->In("Level", false));
    t.frames(3);
    panel->Out();  // stray: the old scene is still up
    EXPECT_EQ(panel->state(), State::Covering);
    EXPECT_NE(framesUntil([&] { return inLevel(); }), -1);
    // Had the stray call started the clearing, the mask would be partly transparent at the load.
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

TEST_F(SceneTransitionTest, ARequestWhileClearingDarkensFromWhereTheMaskIs) {
    ASSERT_TRUE(panel->In("Level", false));
    framesUntil([&] { return inLevel(); });
    // The first of these frames only runs the level's start, which calls Out, so roughly five of
    // the twelve clearing frames have passed.
    t.frames(6);  // half-way clear
    float before = alpha();
    // Guards the test's premise: with a mask already near its resting value, darkening from there
    // and starting over would look the same.
    ASSERT_GT(before, 0.2f);
    ASSERT_TRUE(panel->In("Menu", false));
    for (int i = 0; i < 20 && t.world->sceneName() != "Menu"; ++i) {
        float now = alpha();
        t.frames(1);
        // The alpha may only rise from frame to frame; the small margin absorbs float rounding.
        EXPECT_GE(alpha() + 1e-6f, now) << "no flash of the scene under it";
    }
    EXPECT_EQ(t.world->sceneName(), "Menu");
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

TEST_F(SceneTransitionTest, ASceneThatNeverUncoversIsUncoveredForItWithAWarning) {
    ASSERT_TRUE(panel->In("Forgetful", false));
    framesUntil([&] { return t.world->sceneName() == "Forgetful"; });
    EXPECT_EQ(panel->state(), State::Covered);
    // Counted from the load with nobody calling Out, so the panel has to leave Covered by its own
    // timer.
    int frames = framesUntil([&] { return panel->state() != State::Covered; });
    EXPECT_NEAR(frames / 60.0, P::ForgottenOutSeconds, 2.5 / 60.0);
    EXPECT_NE(t.captured.lines().back().text.find("Forgetful"), std::string::npos);
    framesUntil([&] { return panel->state() == State::Idle; });
    EXPECT_FLOAT_EQ(alpha(), 1.0f / 255.0f);
    EXPECT_FALSE(blocking());
}

TEST_F(SceneTransitionTest, TheCurtainIsScaledFromItsAuthoredWidthToTheScreen) {
    struct Case {
        Vec2 screen;
        float scale;
    };
    // The scale is the screen width over an authored width of 450: 900/450 = 2, 450/450 = 1 and
    // 1080/450 = 2.4. Height plays no part in it.
    for (Case c : {Case{{900, 1600}, 2.0f}, Case{{450, 800}, 1.0f}, Case{{1080, 2340}, 2.4f}}) {
        canvases.setScreenSize(c.screen);
        t.frames(1);
        engine::Vec3 s = panel->Curtain()->localScale();
        EXPECT_FLOAT_EQ(s.x, c.scale);
        EXPECT_FLOAT_EQ(s.y, c.scale);
        EXPECT_FLOAT_EQ(s.z, c.scale);
        Vec2 size = panel->Curtain()->get<engine::ui::RectLayout>()->sizeDelta();
        // The unscaled size has to make up for the scale: for 1080 x 2340 at 2.4 it is 450 x 975,
        // so the height stretches while the width stays as authored.
        EXPECT_FLOAT_EQ(size.x * c.scale, c.screen.x);
        EXPECT_FLOAT_EQ(size.y * c.scale, c.screen.y) << "the drapes reach top and bottom";
        Vec2 ref = panel->node().get<engine::ui::Canvas>()->referenceResolution();
        EXPECT_EQ(ref.x, c.screen.x);
        EXPECT_EQ(ref.y, c.screen.y);
    }
}

}  // namespace
