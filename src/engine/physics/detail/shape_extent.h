#pragma once

class b2Shape;

namespace engine::physics::detail {

// How far a piece goes from its body's origin, in Box2D's lengths: what a turn of the body
// sweeps at that radius.
float reachOf(const b2Shape& shape);

}  // namespace engine::physics::detail
