/*
 * Checks which level becomes the highest open one after a win, given the stars held and the stars
 * the next section asks for. Each row starts a level over a trimmed table, puts stars and progress
 * in place, calls SetMaxLevel on a new GlassFill and compares both the stored maximum and the
 * static one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/config/conf.h"
#include "game/core/player_system.h"
#include "game/level/glass_fill.h"
#include "level_fixture.h"

namespace {

using ServerBase::Config::Conf;

// Ten levels: 1–5 make section 1 and 6–10 section 2; levels 1–5 hold 3 stars each (15).
struct Case {
    const char* what;
    int won;
    int storedMax;
    int sectionTwoUnlock;
    bool lastOfSectionHasStars;
    int expectedMax;
};

class SetMaxLevelTest : public ::testing::TestWithParam<Case> {};

TEST_P(SetMaxLevelTest, OpensWhatTheStarsAllow) {
    const Case& c = GetParam();
    game_testing::LevelFixture level;
    level.startLevel(c.won, [&] {
        // Ten levels, whatever ships.
        for (auto it = Conf::Level.begin(); it != Conf::Level.end();) {
            // erase returns the iterator after the removed row, so the loop moves on in both
            // branches without using an invalid one.
            it = it->first > 10 ? Conf::Level.erase(it) : std::next(it);
        }
        for (auto& [id, row] : Conf::Level) row.fromSection = id <= 5 ? 1 : 2;
        Conf::Section[2].unlock = c.sectionTwoUnlock;
        for (int id = 1; id <= 5; ++id) {
            // Leaving out level 5 gives 4 × 3 = 12 stars, which still equals the unlock of 12 in
            // the row that expects 5.
            if (id != 5 || c.lastOfSectionHasStars) PlayerSystem::SetStar(std::to_string(id), 3);
        }
        PlayerSystem::SetMaxLevel(c.storedMax);
        // The static maximum is held apart from the stored one, so both must start equal.
        PlayerSystem::MaxLevel = c.storedMax;
    });
    GlassFill* fill = level.world->createNode("ResultGlass")->add<GlassFill>();
    fill->SetMaxLevel();
    EXPECT_EQ(PlayerSystem::GetMaxLevel(), c.expectedMax) << c.what;
    EXPECT_EQ(PlayerSystem::MaxLevel, c.expectedMax) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, SetMaxLevelTest,
    ::testing::Values(
        Case{"the next level in the same section", 3, 3, 100, true, 4},
        Case{"last of a section, the next section open by stars", 5, 5, 12, true, 6},
        Case{"last of a section, the next section not open", 5, 5, 100, true, 5},
        Case{"an earlier level, the section finished: the next section opens", 3, 5, 12, true, 6},
        Case{"an earlier level, the section's last level never won", 3, 5, 12, false, 5},
        Case{"an earlier level while the next section is already reached", 3, 7, 12, true, 7},
        Case{"the level before the last: left to the result panel", 9, 9, 0, true, 9}));

}  // namespace
