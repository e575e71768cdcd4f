#pragma once

namespace engine {
class ComponentRegistry;
}

// The behaviours level scenes attach by name.
void registerLevelComponents(engine::ComponentRegistry& registry);
