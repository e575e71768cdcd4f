/*
 * Presses the back key in a running game and checks where it leads: an open dialog closes first, a
 * level or the map gives way to the screen before it, and the main menu stays. Presses are queued
 * with pushBack() and take effect when frames run; progress is read from the state of
 * SceneTransitionPanel and from the scene name.
 */
#include <gtest/gtest.h>

#include "../level/level_fixture.h"
#include "../panels/map_fixture.h"
#include "engine/core/world.h"
#include "game/config/define.h"
#include "game/core/player_system.h"
#include "game/panels/tip_panel.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"

namespace {

using State = SceneTransitionPanel::State;

bool activeAt(const engine::World& world, const char* path) {
    engine::Node* n = world.find(path);
    // A path that finds no node counts as inactive.
    return n && n->activeInHierarchy();
}

TEST(BackKey, GoesBackOneScreenFromTheMapAndStaysOnTheMenu) {
    game_testing::MapFixture m;
    m.open();
    m.seconds(1);  // uncovered
    ASSERT_EQ(m.world->sceneName(), "LevelMenu");
    m.input.pushBack();
    m.frames(1);
    EXPECT_EQ(SceneTransitionPanel::Instance->state(), State::Covering);
    // A second press while the screen is covered starts nothing more.
    m.input.pushBack();
    m.seconds(1);
    EXPECT_EQ(m.world->sceneName(), "MainMenu");
    m.seconds(1);
    // The uncovering must be over by now; otherwise Idle after the next press would not show that
    // the press was ignored.
    ASSERT_EQ(SceneTransitionPanel::Instance->state(), State::Idle);

    // The home screen is where back ends.
    m.input.pushBack();
    m.seconds(1);
    EXPECT_EQ(SceneTransitionPanel::Instance->state(), State::Idle);
    EXPECT_EQ(m.world->sceneName(), "MainMenu");
}

TEST(BackKey, ClosesTheDialogOnTopBeforeAnythingElse) {
    game_testing::MapFixture m;
    m.open();
    m.seconds(1);
    UIManager::ShowPanel<TipPanel>({Define::TipType::LackEnergy});
    m.frames(2);
    ASSERT_TRUE(activeAt(*m.world, "Canvas/TipPanel"));

    m.input.pushBack();
    m.frames(2);
    // Closing the dialog also leaves line drawing allowed, and the same press must not start a
    // transition.
    EXPECT_FALSE(activeAt(*m.world, "Canvas/TipPanel"));
    EXPECT_EQ(SceneTransitionPanel::Instance->state(), State::Idle);
    EXPECT_TRUE(PlayerSystem::CanDrawLine);

    m.input.pushBack();  // now the map itself goes back
    m.frames(1);
    EXPECT_EQ(SceneTransitionPanel::Instance->state(), State::Covering);
}

TEST(BackKey, LeavesALevelForTheMap) {
    game_testing::LevelFixture f;
    f.startLevel();
    f.frames(60);  // the level has uncovered the screen
    f.input.pushBack();
    f.frames(1);
    EXPECT_EQ(SceneTransitionPanel::Instance->state(), State::Covering);
    f.frames(60);
    EXPECT_EQ(f.world->sceneName(), "LevelMenu");
}

}  // namespace
