#pragma once

namespace engine {
class ComponentRegistry;
}

namespace engine::anim {

// Makes "ClipPlayer" and "StateMachine" attachable by name from data.
void registerAnimComponents(ComponentRegistry& registry);

}  // namespace engine::anim
