#pragma once

#include <cstddef>

#include "engine/core/math.h"
#include "engine/core/node.h"

class b2Body;

namespace engine {
class Node;
}

namespace engine::physics {
class Body;
}

namespace engine::physics::detail {

// A dynamic body's poses after the last two steps, for drawing in between.
struct Motion {
    Body* body;
    b2Body* b2;
    Node* node;
    Vec2 previous, current;
    float previousAngle, currentAngle;  // radians, as Box2D keeps them (not wrapped)
    bool settled;                       // asleep, and the node shows the final pose
    bool interpolate;
    // The node's pose as we last left it: anything else there was put by code.
    Vec2 shown;
    float shownDegrees;
};

// Reads back what the node shows after we wrote it (a parent may round it).
inline void noteShown(Motion& m) {
    m.shown = m.node->position().xy();
    m.shownDegrees = m.node->rotation();
}

// The plain static body of a node whose colliders have no Body above them.
struct Anchor {
    Node* node;
    b2Body* b2;
    int users;  // attached colliders
    size_t slot;
};

// A static or kinematic body that follows its node when code moves the node.
struct Follow {
    b2Body* b2;
    Node* node;
    Body* body;      // nullptr for an anchor
    Anchor* anchor;  // nullptr for a Body
    Vec2 seenPosition;
    float seenRotation;  // degrees, as the node had it after our last look or write
};

}  // namespace engine::physics::detail
