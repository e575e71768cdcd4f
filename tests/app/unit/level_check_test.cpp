#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/level_check.h"
#include "app/level_report.h"
#include "desktop_game.h"
#include "game/config/conf.h"
#include "game/ui/scene_transition_panel.h"

namespace {

using engine::input::PointerAction;
using engine::input::PointerEvent;

TEST(LevelReport, RandomStrokesAreTheSameEveryRunAndStayInTheArea) {
    for (int level : {1, 7, 50}) {
        for (int i = 0; i < app::kReportStrokes; ++i) {
            auto stroke = app::randomStroke(level, i);
            EXPECT_EQ(stroke, app::randomStroke(level, i));
            ASSERT_GE(stroke.size(), 2u);
            ASSERT_LE(stroke.size(), 4u);
            for (engine::Vec2 p : stroke) {
                EXPECT_GE(p.x, -2.6f);
                EXPECT_LT(p.x, 2.6f);
                EXPECT_GE(p.y, -4.6f);
                EXPECT_LT(p.y, 4.2f);
            }
        }
    }
    // Fixed numbers: a change of generator or of its reading would change every report.
    auto first = app::randomStroke(1, 0);
    EXPECT_NE(first, app::randomStroke(1, 1));
    EXPECT_NE(first, app::randomStroke(2, 0));
}

TEST(LevelReport, EveryPointCountIsDrawn) {
    std::set<size_t> counts;
    for (int i = 0; i < app::kReportStrokes; ++i) counts.insert(app::randomStroke(3, i).size());
    EXPECT_EQ(counts, (std::set<size_t>{2, 3, 4}));
}

app::LevelReportRow reportRow(int level, std::string name, int won, bool hintWon, double ink,
                              int stars, double seconds, std::string error = {}) {
    app::LevelReportRow r;
    r.level = level;
    r.name = std::move(name);
    r.strokesWon = won;
    r.hintWon = hintWon;
    r.hintInkLeft = ink;
    r.hintStars = stars;
    r.hintFillSeconds = seconds;
    r.error = std::move(error);
    return r;
}

TEST(LevelReport, TableRows) {
    struct Case {
        app::LevelReportRow row;
        std::string line;
    };
    std::vector<Case> cases{
        {reportRow(3, "Two Cups", 5, true, 0.624, 2, 4.25),
         "| 3 | Two Cups | 5 of 40 | 62% | 2 | 4.2 s |"},
        {reportRow(4, "a|b", 0, false, 0.5, 0, -1), "| 4 | a\\|b | 0 of 40 | 50% | not won | |"},
        {reportRow(9, "Gone", 0, false, 0, 0, -1, "no scene"),
         "| 9 | Gone | cannot start: no scene | | | |"},
    };
    for (const Case& c : cases) {
        std::string table = app::reportTable({c.row});
        EXPECT_EQ(table.substr(0, table.find('\n')),
                  "| level | name | random strokes that win | hint: ink left | hint: stars | hint "
                  "fills the glass in |");
        EXPECT_NE(table.find("\n" + c.line + "\n"), std::string::npos) << table;
    }
}

TEST(LevelCheck, LinesNameWhatFailed) {
    struct Case {
        std::vector<int> levels;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{{2}, "the hint of level 2"},
                                           {{2, 12}, "the hints of levels 2 and 12"},
                                           {{2, 12, 22}, "the hints of levels 2, 12 and 22"}}) {
        EXPECT_EQ(app::hintsOf(c.levels), c.text);
    }
    app::LevelCheck check;
    check.level = 7;
    check.hint.stars = 3;
    check.hint.inkLeft = 0.81;
    EXPECT_EQ(app::describe(check), "level 7: ok, its hint wins with 3 star(s), ink left 81%");
    check.problems = {"won by the hint of level 2", "won by a tap"};
    EXPECT_EQ(app::describe(check), "level 7: won by the hint of level 2; won by a tap");
}

// The settle rule must wait for the input: water at rest in a closed tap, a glass whose
// count has not moved for seconds, and still the hint drawn late wins.
class LateWin : public ::testing::Test {
  protected:
    app_testing::DesktopGame game{app::AdvertMode::Off, app::Presentation::Hidden};
};

TEST_F(LateWin, AnAttemptThatWouldWinLateIsNotCutShort) {
    app::LevelPlayer player(game.world, *game.systems);
    player.alignStart = true;
    app::FreshPhysics fresh(game.world, *game.systems);
    // The first level whose hint wins it, as the designers have them today.
    for (const auto& [id, row] : ServerBase::Config::Conf::Level) {
        std::string error;
        ASSERT_TRUE(player.enter(id, error)) << error;
        auto hint = player.hintScript();
        app::Attempt natural = app::attemptLevel(player, id, hint, true, false, &fresh);
        if (!natural.outcome.won) continue;
        // The early stop plays the same attempt to the same outcome, and never settles
        // before the goal.
        app::Attempt early = app::attemptLevel(player, id, hint, true, true, &fresh);
        EXPECT_EQ(early.outcome.end, "won");
        EXPECT_TRUE(natural.settledAt < 0 || natural.settledAt > natural.goalAt);

        constexpr double kLate = 6;  // longer than the rule's rest and quiet times together
        // A tap in the middle first, away from the interface's buttons: it draws nothing.
        std::vector<PointerEvent> late{{0.1, PointerAction::Down, {0, 0}},
                                       {0.2, PointerAction::Up, {0, 0}}};
        for (PointerEvent e : hint) {
            e.time += kLate;
            late.push_back(e);
        }
        app::Attempt a = app::attemptLevel(player, id, late, true, true, &fresh);
        EXPECT_TRUE(a.outcome.won) << "level " << id << ": " << a.outcome.end;
        EXPECT_EQ(a.outcome.end, "won");
        EXPECT_GT(a.goalAt, kLate);
        EXPECT_LT(a.settledAt, 0);
        return;
    }
    GTEST_SKIP() << "no shipped level is won by its hint";
}

// The level an attempt leaves goes on running while the next one lines up its start: a
// failure reload it begins then must not land in the next level.
TEST_F(LateWin, ASceneChangeUnderWayDoesNotReachTheNextAttempt) {
    app::LevelPlayer player(game.world, *game.systems);
    player.alignStart = true;
    app::FreshPhysics fresh(game.world, *game.systems);
    for (const auto& [id, row] : ServerBase::Config::Conf::Level) {
        std::string error;
        ASSERT_TRUE(player.enter(id, error)) << error;
        auto hint = player.hintScript();
        if (!app::attemptLevel(player, id, hint, true, true, &fresh).outcome.won) continue;
        auto* transition = SceneTransitionPanel::GetInstance();
        ASSERT_NE(transition, nullptr);
        ASSERT_TRUE(transition->In(game.world.sceneName(), false));
        app::Attempt a = app::attemptLevel(player, id, hint, true, true, &fresh);
        EXPECT_EQ(a.outcome.end, "won") << "level " << id;
        EXPECT_EQ(transition->state(), SceneTransitionPanel::State::Idle);
        return;
    }
    GTEST_SKIP() << "no shipped level is won by its hint";
}

}  // namespace
