/*
 * Ties component classes to the names by which data asks for them, so renaming a string here
 * breaks data that uses it, while renaming a class does not.
 */
#include "engine/render/render_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/line_strip.h"
#include "engine/render/liquid_view.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_view.h"

namespace engine::render {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera");
    registry.add<SpriteView>("SpriteView");
    registry.add<LineStrip>("LineStrip");
    registry.add<ParticleBurst>("ParticleBurst");
    registry.add<LiquidView>("LiquidView");
}

}  // namespace engine::render
