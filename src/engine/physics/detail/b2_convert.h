#pragma once

#include <algorithm>
#include <cmath>

#include <box2d/b2_math.h>

#include "engine/core/math.h"

// Box2D works in radians and its own vector type; the rest of the engine in degrees and Vec2.
namespace engine::physics::detail {

constexpr float kDegreesToRadians = 0.0174532925199432958f;
constexpr float kRadiansToDegrees = 57.295779513082320876f;

// The farthest from the origin (and the fastest, per second) anything is handed to Box2D.
// Data is held to a much smaller world bound where it is read (docs/levels.md); this is
// the last guard for values that code makes, since Box2D asserts on non-finite input and
// its broad phase and mass code break down long before floats overflow.
constexpr float kMaxCoordinate = 1e6f;

// A non-finite value becomes 0 and a huge one the bound, so the simulation always gets
// something it can step.
inline float safeScalar(float v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
}

inline b2Vec2 toB2(Vec2 v) {
    return {safeScalar(v.x), safeScalar(v.y)};
}
// Degrees (an angle or an angular speed) to radians, kept finite and within a few turns
// so that Box2D's sine and cosine stay accurate.
inline float toB2Radians(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    return std::fmod(degrees, 36000.0f) * kDegreesToRadians;
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace engine::physics::detail
