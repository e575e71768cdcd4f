#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace app {

// A whole session played from the main menu, one command a line:
//
//   wait S                  run S seconds of game time
//   until scene NAME [S]    run until NAME is the settled scene (at most S seconds, 15 if left out)
//   until level [S]         the same for any level
//   until panel NAME [S]    until the scene's dialog NAME is open and takes presses
//   until result [S]        until the level shows its result
//   tap X Y                 press and release at X Y (pixels of the 750 x 1334 layout)
//   press PATH              tap the middle of the interface object at PATH
//   press? PATH             the same, only when PATH is there and shown
//   stroke X1 Y1 X2 Y2 ...  draw through the points at a steady pace
//   draw-hint               draw the level's hint drawings
//   back                    the back key
//
// `#` starts a comment; blank lines are ignored. Numbers are checked as in pointer
// scripts, so that a typing slip is caught before anything runs rather than after minutes
// of play: times above 0 and at most an hour, positions at most 10000 either way.
inline constexpr double kUntilDefaultSeconds = 15;

enum class PlayVerb {
    Wait,
    UntilScene,
    UntilLevel,
    UntilPanel,
    UntilResult,
    Tap,
    Press,
    PressIfShown,
    Stroke,
    DrawHint,
    Back,
};

struct PlayCommand {
    PlayVerb verb = PlayVerb::Wait;
    int line = 0;
    double seconds = 0;                // wait, and the limit of an until
    std::string name;                  // the scene, panel or object path
    std::vector<engine::Vec2> points;  // tap (one) and stroke (two or more)

    bool operator==(const PlayCommand&) const = default;
};

struct PlayScriptParse {
    std::vector<PlayCommand> commands;
    std::string error;  // "line 7: ..." when the text is not a valid script
    bool ok() const { return error.empty(); }
};

PlayScriptParse parsePlayScript(std::string_view text);

}  // namespace app
