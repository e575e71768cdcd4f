#pragma once

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace engine::render {

// Field readers shared by the drawing components' configure: a colour is "RRGGBB[AA]" or
// [r, g, b(, a)] in 0..1, a vector is [x, y]. Anything else reads as absent.
std::optional<Color> colorField(const nlohmann::json& data, const char* key);
std::optional<Vec2> vec2Field(const nlohmann::json& data, const char* key);
std::optional<Color> colorFromJson(const nlohmann::json& value);
std::optional<Vec2> vec2FromJson(const nlohmann::json& value);

}  // namespace engine::render
