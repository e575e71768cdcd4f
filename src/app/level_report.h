#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class World;
}

namespace app {

class EngineSystems;

// Random strokes drawn against each level, the same every run.
constexpr int kReportStrokes = 40;

// The `index`th random stroke of a level: 2 to 4 points anywhere in the area levels keep
// their puzzles in (x from -2.6 to 2.6, y from -4.6 to 4.2). A generator whose output the
// C++ standard fixes, read without the library's distributions (whose results it does
// not), so every machine draws the same strokes.
std::vector<engine::Vec2> randomStroke(int level, int index);

// One level's row of the table.
struct LevelReportRow {
    int level = 0;
    std::string name;    // the English one
    int strokesWon = 0;  // of kReportStrokes
    bool hintWon = false;
    double hintInkLeft = 0;
    int hintStars = 0;
    double hintFillSeconds = -1;  // game time from the level's start to the goal
    std::string error;            // the level did not start
};
// The markdown table, header first.
std::string reportTable(const std::vector<LevelReportRow>& rows);

// Plays every level of the table and writes the table to `out`. 0 when every level
// started, 1 otherwise (the table still has all the rows).
int levelReport(engine::World& world, EngineSystems& systems, std::ostream& out);

}  // namespace app
