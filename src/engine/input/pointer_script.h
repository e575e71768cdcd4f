#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/pointer.h"

namespace engine::input {

// Pointer input as text, one event a line: "<seconds> down|move|up <x> <y>".
// Blank lines and everything after '#' are ignored.
struct ScriptParse {
    std::vector<PointerEvent> events;
    std::string error;  // "line 7: ..." when the text is not a valid script
    bool ok() const { return error.empty(); }
};

ScriptParse parsePointerScript(std::string_view text);
std::string formatPointerScript(const std::vector<PointerEvent>& events);

}  // namespace engine::input
