#pragma once

#include "engine/core/node.h"

namespace engine::physics::detail {

// Puts a world pose into a node, keeping its own depth.
inline void writePose(Node& node, Vec2 position, float degrees) {
    Vec3 local = node.localPosition();
    if (Node* parent = node.parent()) {
        node.setLocalPosition({parent->inverseTransformPoint(position), local.z});
        node.setLocalRotation(degrees - parent->rotation());
    } else {
        node.setLocalPosition({position, local.z});
        node.setLocalRotation(degrees);
    }
}

}  // namespace engine::physics::detail
