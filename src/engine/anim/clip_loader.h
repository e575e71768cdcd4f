#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/clip.h"

namespace engine {
class Logger;
class Resources;
}  // namespace engine

namespace engine::anim {

// A clip from data:
//   {"length": 0.4,                       (optional; at least the last key)
//    "tracks": [{"path": "Hand/Finger", "property": "position",
//                "keys": [{"time": 0, "value": [0, 0]},
//                         {"time": 0.2, "value": [0, 0.1], "ease": "OutBack"}]}]}
// Values: [x, y] for position and scale (scale also takes one number), a number for
// rotation and alpha, [r, g, b(, a)] or "#RRGGBB(AA)" for color, true/false for active, a
// name for sprite. A bad track is logged with `source` and left out; a clip that is not
// an object with a "tracks" array gives nullptr.
std::shared_ptr<Clip> parseClip(const nlohmann::json& data, std::string_view source, Logger& log);

// "Animations/PanelShow" from the assets folder; nullptr (logged) when missing or bad.
std::shared_ptr<Clip> loadClip(const Resources& resources, std::string_view path);

}  // namespace engine::anim
