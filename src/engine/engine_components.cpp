/*
 * Fills a component registry with the physics, render, animation and UI types, so that
 * World::addComponent can make one from a type name given as text.
 */
#include "engine/engine_components.h"

#include "engine/anim/anim_components.h"
#include "engine/core/component_registry.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    physics::registerPhysicsComponents(registry);
    render::registerRenderComponents(registry);
    anim::registerAnimComponents(registry);
    // The string, not the class name, is what data refers to: "Canvas" selects ui::Canvas.
    // Renaming a class only needs a change to the template argument, while changing a string
    // breaks scenes and templates that use it.
    registry.add<ui::Canvas>("Canvas");
    registry.add<ui::RectLayout>("RectLayout");
    registry.add<ui::RectMask>("RectMask");
    registry.add<ui::Image>("Image");
    registry.add<ui::Text>("Text");
    registry.add<ui::Button>("Button");
    registry.add<ui::Toggle>("Toggle");
    registry.add<ui::ToggleGroup>("ToggleGroup");
    registry.add<ui::ScrollView>("ScrollView");
    registry.add<ui::HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.add<ui::VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.add<ui::GridLayoutGroup>("GridLayoutGroup");
}

}  // namespace engine
