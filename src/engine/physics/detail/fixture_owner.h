#pragma once

#include <box2d/b2_fixture.h>

#include "engine/core/node.h"
#include "engine/physics/collider.h"

namespace engine::physics::detail {

// Every piece we make carries its collider in the user data.
inline Collider* colliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Layers outside 0..31 count as layer 0.
inline int layerOf(const Collider& collider) {
    int layer = collider.node().layer();
    return layer >= 0 && layer < 32 ? layer : 0;
}

}  // namespace engine::physics::detail
