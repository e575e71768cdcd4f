#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

// Field readers for configure(): a field that is there but of the wrong kind throws with a
// message naming it, which the scene builder turns into one log line for the object.
namespace engine::physics::detail {

float readFloat(const nlohmann::json& data, const char* key, float fallback);
bool readBool(const nlohmann::json& data, const char* key, bool fallback);
Vec2 readVec2(const nlohmann::json& data, const char* key, Vec2 fallback);
// [[x, y], ...]; false when the key is absent.
bool readPoints(const nlohmann::json& data, const char* key, std::vector<Vec2>& out);

}  // namespace engine::physics::detail
