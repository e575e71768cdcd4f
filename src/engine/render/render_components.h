#pragma once

namespace engine {
class ComponentRegistry;
}

namespace engine::render {

// "Camera", "SpriteView", "LineStrip", "ParticleBurst" for scene and template data.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine::render
