#include "game/ui/button_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../engine/audio/clip_files.h"
#include "../../engine/test_world.h"
#include "../../engine/ui/ui_boxes.h"
#include "engine/core/node.h"
#include "engine/input/input_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/ui_input.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/game_setup.h"
#include "game/services/audio_manager.h"

namespace {

using engine::Vec2;
using engine::input::PointerAction;

constexpr Vec2 kOnButton{200, 150};
constexpr Vec2 kOffButton{600, 1000};

// One button on a canvas, with the pointer routing and tweens in the order the app adds
// them, the click sound as a long silent clip (so every sound played is still there to
// count) and the game's services on this world.
struct ButtonEffectTest : ::testing::Test {
    testing_support::TestWorld t;
    engine::input::InputSystem input;
    engine::ui::CanvasSystem canvases;
    engine::ui::UiInput ui;
    engine::tween::TweenSystem tweens;
    ButtonEffect* button = nullptr;
    int actions = 0;

    void SetUp() override {
        PlayerSystem::ResetState();
        game::registerGameComponents(t.registry);
        t.world->addSystem(&input);
        t.world->addSystem(&canvases);
        t.world->addSystem(&ui);
        t.world->addSystem(&tweens);
        audio_testing::writeFile(t.assets.path() / "Audios/button.wav",
                                 audio_testing::wavBytes(10));
        GameHost::Attach(t.world.get(), nullptr, nullptr);
    }
    void TearDown() override {
        t.world->clear();
        t.world->removeSystem(&tweens);
        t.world->removeSystem(&ui);
        t.world->removeSystem(&canvases);
        t.world->removeSystem(&input);
        GameHost::Reset();
        PlayerSystem::ResetState();
    }

    // Builds the button from data, as scenes do, and runs its first frame.
    void make(const std::string& name = "OkButton") {
        const std::string entry = ui_testing::canvas(ui_testing::box(
            name, 100, 100, 200, 100, R"({"type": "Image"}, {"type": "ButtonEffect"})"));
        t.world->instantiate(nlohmann::json::parse(entry), nullptr, "test");
        t.frames(1);
        engine::Node* node = t.world->find("Canvas/" + name);
        ASSERT_NE(node, nullptr);
        button = node->get<ButtonEffect>();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(node->get<engine::ui::Button>(), button);
    }
    void bind(bool effect) {
        button->AddListener([this] { ++actions; }, effect);
    }

    void pointer(PointerAction action, Vec2 at) {
        input.push(action, at);
        t.frames(1);
    }
    void down() { pointer(PointerAction::Down, kOnButton); }
    // Down and up on the button in two frames; the click comes in the second.
    void tap() {
        down();
        pointer(PointerAction::Up, kOnButton);
    }

    Vec2 scale() const {
        engine::Vec3 s = button->node().localScale();
        return {s.x, s.y};
    }
    // Click sounds started so far and still playing.
    int sounds() const {
        if (!AudioManager::Instance) return 0;
        int n = 0;
        for (engine::Node* c : AudioManager::Instance->node().children()) {
            if (c->name() == "button" && !c->isDestroyed()) ++n;
        }
        return n;
    }
    // Frames run until the button takes presses again.
    int framesUntilInteractable() {
        for (int n = 1; n <= 600; ++n) {
            t.frames(1);
            if (button->interactable()) return n;
        }
        return -1;
    }
};

void expectScale(Vec2 s, float x, float y, const std::string& what) {
    EXPECT_NEAR(s.x, x, 1e-4) << what;
    EXPECT_NEAR(s.y, y, 1e-4) << what;
}

TEST_F(ButtonEffectTest, ActionRunsThreeTenthsOfASecondAfterTheClick) {
    make();
    int replaced = 0;
    button->AddListener([&replaced] { ++replaced; }, true);
    bind(true);  // a second binding replaces the first
    tap();
    EXPECT_TRUE(button->isClick);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(sounds(), 1);
    t.frames(17);  // 0.283 s after the click
    EXPECT_EQ(actions, 0);
    t.frames(1);  // 0.3 s
    EXPECT_EQ(actions, 1);
    t.frames(60);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(replaced, 0);
}

TEST_F(ButtonEffectTest, SecondQuickTapFallsIntoTheCoolDown) {
    make();
    bind(true);
    tap();
    t.frames(28);  // the first squash is over
    expectScale(scale(), 1, 1, "after the first squash");

    // The button is cooling down: the press still squashes it, but there is no click.
    down();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->tint(), engine::Color::white());  // off, yet not greyed
    t.frames(5);                                        // 0.1 s into the squash
    expectScale(scale(), 1.1f, 0.9f, "squash on a button cooling down");
    pointer(PointerAction::Up, kOnButton);
    t.frames(60);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(sounds(), 1);
}

TEST_F(ButtonEffectTest, FirstCoolDownEndsAfterOnePointEightSecondsLaterOnesAfterTwo) {
    make();
    bind(true);
    const double frame = 1.0 / 60.0;
    for (double expected : {1.8, 2.0, 2.0}) {
        tap();  // the click frame is the cool-down's first
        int n = framesUntilInteractable();
        ASSERT_GT(n, 0);
        EXPECT_NEAR((n + 1) * frame, expected, 1.01 * frame);
        EXPECT_FALSE(button->isClick);
        EXPECT_EQ(button->gapTime, 0.0f);
    }
    EXPECT_EQ(actions, 3);
}

TEST_F(ButtonEffectTest, WithoutTheEffectTheButtonActsAtOnceAndStaysOn) {
    struct Case {
        const char* name;
        bool bound;  // AddListener(..., false), or never bound
        int actionsPerTap;
    };
    for (const Case& c :
         {Case{"bound without the effect", true, 1}, Case{"never bound", false, 0}}) {
        SCOPED_TRACE(c.name);
        t.world->clear();
        actions = 0;
        make();
        if (c.bound) bind(false);
        for (int tapNo = 1; tapNo <= 2; ++tapNo) {
            down();
            t.frames(5);  // where an effect button would be squashed
            expectScale(scale(), 1, 1, "no squash");
            pointer(PointerAction::Up, kOnButton);
            EXPECT_EQ(actions, tapNo * c.actionsPerTap) << "in the click frame";
            EXPECT_TRUE(button->interactable());
            EXPECT_EQ(sounds(), tapNo);
        }
        t.frames(150);  // the cool-down runs out without switching anything off
        EXPECT_TRUE(button->interactable());
        EXPECT_FALSE(button->isClick);
        EXPECT_EQ(actions, 2 * c.actionsPerTap);
    }
}

TEST_F(ButtonEffectTest, HidingWithinTheCoolDownKeepsTheActionAndShowingTurnsTheButtonOn) {
    make();
    bind(true);
    tap();
    engine::Node* panel = t.world->find("Canvas");
    panel->setActive(false);
    t.frames(20);
    EXPECT_EQ(actions, 1);  // the pending action ran while hidden
    panel->setActive(true);
    EXPECT_TRUE(button->interactable());
    tap();
    t.frames(18);
    EXPECT_EQ(actions, 2);
}

// The squash sampled at chosen frames after the down (the down's own frame counts as the
// first), with the pointer held and then released off the button: the squash runs on
// every press, clicked or not.
struct Mark {
    int frame;
    float x, y;
    bool pulse;            // isPlayButtonScale
    float playButtonTime;  // what the pulse clock reads
};
struct ChainCase {
    const char* name;
    float startScale;  // where the menu's pulse had the button
    std::vector<Mark> marks;
};

TEST_F(ButtonEffectTest, PressSquashesThroughTheChainOfScales) {
    const ChainCase cases[] = {
        {"OkButton",
         1,
         {{3, 1.05f, 0.95f, false, 0.7f},
          {6, 1.1f, 0.9f, false, 0.7f},
          {10, 0.9667f, 1.0333f, false, 0.7f},
          {12, 0.9f, 1.1f, false, 0.7f},
          {15, 0.95f, 1.05f, false, 0.7f},
          {18, 1, 1, false, 0.7f},
          {40, 1, 1, false, 0.7f}}},
        {"PlayButton",
         1.08f,
         {{2, 1.0267f, 1.0267f, false, 0.7f},
          {3, 1, 1, false, 0.7f},
          {6, 1.05f, 0.95f, false, 0.7f},
          {9, 1.1f, 0.9f, false, 0.7f},
          {15, 0.9f, 1.1f, false, 0.7f},
          {18, 0.95f, 1.05f, false, 0.7f},
          {21, 1, 1, false, 0.7f},
          {26, 1, 1, false, 0.7f},  // resting before the pulse comes back
          {28, 1, 1, true, 0}}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.world->clear();
        make(c.name);
        bind(true);
        const bool isPlay = std::string(c.name) == "PlayButton";
        EXPECT_EQ(button->isCanPlayButtonScale, isPlay);
        EXPECT_EQ(button->isPlayButtonScale, isPlay);
        button->node().setLocalScale({c.startScale, c.startScale, 1});
        PlayerSystem::PlayButtonTime = 0.7f;

        int at = 0;
        for (const Mark& m : c.marks) {
            if (at == 0) {
                down();
                at = 1;
            }
            t.frames(m.frame - at);
            at = m.frame;
            const std::string what = "frame " + std::to_string(m.frame);
            expectScale(scale(), m.x, m.y, what);
            if (isPlay) {
                EXPECT_EQ(button->isPlayButtonScale, m.pulse) << what;
            }
            EXPECT_FLOAT_EQ(PlayerSystem::PlayButtonTime, m.playButtonTime) << what;
        }
        pointer(PointerAction::Move, kOffButton);
        pointer(PointerAction::Up, kOffButton);
        t.frames(30);
        EXPECT_EQ(actions, 0);
        EXPECT_EQ(sounds(), 0);
        EXPECT_TRUE(button->interactable());
    }
}

}  // namespace
