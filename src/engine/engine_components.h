#pragma once

namespace engine {
class ComponentRegistry;

// Makes the engine's own components attachable by name from data ("Text", ...).
void registerEngineComponents(ComponentRegistry& registry);
}  // namespace engine
