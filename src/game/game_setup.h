#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Makes every game behaviour attachable by its name from scene and template data.
void registerGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
