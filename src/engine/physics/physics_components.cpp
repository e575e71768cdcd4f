/*
 * Fills the registry handed to it with five component types, each under the string scene data
 * names it by, so changing a string here breaks the scenes that use it.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/component_registry.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/polygon_collider.h"

namespace engine::physics {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<Body>("Body");
    registry.add<CircleCollider>("CircleCollider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<PolygonCollider>("PolygonCollider");
    registry.add<EdgeCollider>("EdgeCollider");
}

}  // namespace engine::physics
