#pragma once

#include <box2d/b2_math.h>

#include "engine/core/math.h"

// Box2D works in radians and its own vector type; the rest of the engine in degrees and Vec2.
namespace engine::physics::detail {

constexpr float kDegreesToRadians = 0.0174532925199432958f;
constexpr float kRadiansToDegrees = 57.295779513082320876f;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace engine::physics::detail
