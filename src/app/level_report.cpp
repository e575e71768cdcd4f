/*
 * Measures how hard the configured levels are and writes the result as one markdown table. For
 * each level, levelReport plays the hint and then the seeded random strokes through one shared
 * LevelPlayer and FreshPhysics, and gathers a row. A row whose hint attempt could not start
 * carries only its error. The table goes out once, after the last level, so a stop request leaves
 * no half-written output.
 */
#include "app/level_report.h"

#include <cstdio>
#include <random>

#include "app/level_check.h"
#include "app/level_play.h"
#include "app/stop_signal.h"
#include "game/config/conf.h"

namespace app {
namespace {

constexpr float kLeft = -2.6f, kRight = 2.6f, kBottom = -4.6f, kTop = 4.2f;

// A number in [0, 1) from the generator's next 32 bits.
float unit(std::mt19937& random) {
    return static_cast<float>(static_cast<double>(random()) / 4294967296.0);
}

std::string percent(double fraction) {
    // Adding 0.5 before the cut to int rounds to the nearest whole percent: 0.876 gives 88.1, so
    // "88%".
    return std::to_string(static_cast<int>(fraction * 100 + 0.5)) + "%";
}

// Pipes would end the cell.
std::string cell(std::string text) {
    // The search resumes after the two characters just written; starting at `at` again would find
    // the same pipe for ever.
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
        text.replace(at, 1, "\\|");
    return text;
}

}  // namespace

std::vector<engine::Vec2> randomStroke(int level, int index) {
    // Level 3, index 7 seeds with 3007, so indexes below 1000 never share a seed with another
    // level.
    std::mt19937 random(static_cast<uint32_t>(level) * 1000u + static_cast<uint32_t>(index));
    int points = 2 + static_cast<int>(random() % 3);
    std::vector<engine::Vec2> stroke;
    for (int i = 0; i < points; ++i) {
        // x takes its number before y; swapping the two lines would change every stroke and so the
        // table.
        float x = kLeft + (kRight - kLeft) * unit(random);
        float y = kBottom + (kTop - kBottom) * unit(random);
        stroke.push_back({x, y});
    }
    return stroke;
}

std::string reportTable(const std::vector<LevelReportRow>& rows) {
    std::string table =
        "| level | name | random strokes that win | hint: ink left | hint: stars | hint fills "
        "the glass in |\n"
        "|---|---|---|---|---|---|\n";
    for (const LevelReportRow& r : rows) {
        table += "| " + std::to_string(r.level) + " | " + cell(r.name) + " | ";
        if (!r.error.empty()) {
            // The blank cells keep this row at six columns, like the header.
            table += "cannot start: " + cell(r.error) + " | | | |\n";
            continue;
        }
        table += std::to_string(r.strokesWon) + " of " + std::to_string(kReportStrokes) + " | ";
        if (!r.hintWon) {
            table += percent(r.hintInkLeft) + " | not won | |\n";
            continue;
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f s", r.hintFillSeconds);
        table +=
            percent(r.hintInkLeft) + " | " + std::to_string(r.hintStars) + " | " + seconds + " |\n";
    }
    return table;
}

int levelReport(engine::World& world, EngineSystems& systems, std::ostream& out) {
    using ServerBase::Config::Conf;
    LevelPlayer player(world, systems);
    player.alignStart = true;
    FreshPhysics fresh(world, systems);
    std::vector<LevelReportRow> rows;
    int status = 0;
    for (const auto& [id, row] : Conf::Level) {
        if (stopRequested()) return stopExitStatus();
        LevelReportRow r;
        r.level = id;
        r.name = row.levelEnglishName;
        // The hint as a player would see it: played on to the result, for its stars.
        std::string error;
        std::vector<engine::input::PointerEvent> hint;
        // If the level cannot be entered, the hint stays empty and the row's error comes from the
        // attempt below.
        if (player.enter(id, error)) hint = player.hintScript();
        Attempt a = attemptLevel(player, id, hint, true, false, &fresh);
        if (!a.error.empty()) {
            r.error = a.error;
            status = 1;
            rows.push_back(r);
            continue;
        }
        r.hintWon = a.outcome.won;
        r.hintInkLeft = a.outcome.inkLeft;
        r.hintStars = a.outcome.stars;
        r.hintFillSeconds = a.goalAt;
        // A stop part way leaves a short count, but it is never printed: the stop checks return
        // before the table is written.
        for (int i = 0; i < kReportStrokes && !stopRequested(); ++i) {
            if (attemptLevel(player, id, strokeScript({randomStroke(id, i)}), true, true, &fresh)
                    .outcome.won)
                ++r.strokesWon;
        }
        rows.push_back(r);
    }
    if (stopRequested()) return stopExitStatus();
    out << reportTable(rows);
    out.flush();
    return status;
}

}  // namespace app
