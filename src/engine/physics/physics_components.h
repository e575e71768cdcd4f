#pragma once

namespace engine {
class ComponentRegistry;
}

namespace engine::physics {

// Makes the physics components attachable by name from scene data: "Body",
// "CircleCollider", "BoxCollider", "PolygonCollider", "EdgeCollider".
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine::physics
