#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/pointer.h"

namespace engine::input {

// Pointer input as text, one event a line: "<seconds> down|move|up <x> <y>".
// Blank lines and everything after '#' are ignored.
//
// A script is a hand-made file as often as a recording, so its numbers are checked: a time
// past an hour of play or a position outside any screen or world we draw is a mistake,
// and a run that honoured it would never end or would throw bodies out of the world.
inline constexpr double kScriptMaxSeconds = 3600;
inline constexpr double kScriptMaxCoordinate = 10000;

struct ScriptParse {
    std::vector<PointerEvent> events;
    std::string error;  // "line 7: ..." when the text is not a valid script
    bool ok() const { return error.empty(); }
};

ScriptParse parsePointerScript(std::string_view text);

// The lines of a script text, numbered from 1, with everything after '#' cut off (blank
// ones included, so that every later line keeps its number). Any script language of ours
// reads its text through this.
struct ScriptLine {
    size_t number = 0;
    std::string text;
};
std::vector<ScriptLine> scriptLines(std::string_view text);
// Times and positions are written with every digit they need to read back bit for bit,
// so a recording replays each event in the frame it was made in.
std::string formatPointerScript(const std::vector<PointerEvent>& events);

}  // namespace engine::input
