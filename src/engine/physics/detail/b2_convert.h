#pragma once

#include <algorithm>
#include <cmath>

#include <box2d/b2_math.h>

#include "engine/core/math.h"

// Box2D works in radians, its own vector type and its own lengths (kLengthScale); the rest
// of the engine in degrees, Vec2 and game units.
namespace engine::physics::detail {

constexpr float kDegreesToRadians = 0.0174532925199432958f;
constexpr float kRadiansToDegrees = 57.295779513082320876f;

// The farthest from the origin (and the fastest, per second) anything is handed to Box2D,
// in game units. Data is held to a much smaller world bound where it is read (docs/levels.md); this
// is the last guard for values that code makes, since Box2D asserts on non-finite input and its
// broad phase and mass code break down long before floats overflow.
constexpr float kMaxCoordinate = 1e6f;

// A non-finite value becomes 0 and a huge one the bound, so the simulation always gets
// something it can step.
inline float safeScalar(float v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
}

// Box2D's lengths per game unit. Box2D's fixed tolerances are made for bodies of about a
// metre: boxes in its broad phase grow by 0.1 (b2_aabbExtension), it lets pieces overlap
// by 0.005 (b2_linearSlop), and it cannot be built with others. A level is about 5.4 wide
// and a drop has a radius of 0.06, so in game units every drop's box took in its
// neighbours' neighbours and the contacts grew far faster than the drops. Three times
// larger, a drop is 0.18 to Box2D: a quarter as many contacts at the same touches, and
// still well within what Box2D moves in a step (b2_maxTranslation, 2 a step, is 33 game
// units a second). docs/physics.md has the measurements.
//
// Only lengths change, not masses: a body weighs what it did, so a Box2D density is the
// game's over k squared, forces and impulses (mass times length) grow by k and torques by
// k squared on their way in.
constexpr float kLengthScale = 3.0f;
constexpr float kUnitsPerB2 = 1.0f / kLengthScale;

// Anything with one length in it: positions, velocities, forces, impulses, gravity.
inline b2Vec2 toB2(Vec2 v) {
    return {safeScalar(v.x) * kLengthScale, safeScalar(v.y) * kLengthScale};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x * kUnitsPerB2, v.y * kUnitsPerB2};
}
inline float toB2Length(float length) {
    return safeScalar(length) * kLengthScale;
}
inline float fromB2Length(float length) {
    return length * kUnitsPerB2;
}
// A direction (a contact or ray normal) has no length to scale.
inline Vec2 fromB2Direction(const b2Vec2& v) {
    return {v.x, v.y};
}
// Torques and angular impulses carry a length squared (force times arm).
inline float toB2Torque(float torque) {
    return safeScalar(torque) * (kLengthScale * kLengthScale);
}
// Mass per area: Box2D's areas are k squared larger, so the same mass needs this density.
inline float toB2Density(float density) {
    return density * (kUnitsPerB2 * kUnitsPerB2);
}

// Degrees (an angle or an angular speed) to radians, kept finite and within a few turns
// so that Box2D's sine and cosine stay accurate.
inline float toB2Radians(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    return std::fmod(degrees, 36000.0f) * kDegreesToRadians;
}

}  // namespace engine::physics::detail
