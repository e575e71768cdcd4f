/*
 * Ties the animation component types to the string names under which the registry knows them.
 */
#include "engine/anim/anim_components.h"

#include "engine/anim/clip_player.h"
#include "engine/anim/state_machine.h"
#include "engine/core/component_registry.h"

namespace engine::anim {

void registerAnimComponents(ComponentRegistry& registry) {
    registry.add<ClipPlayer>("ClipPlayer");
    registry.add<StateMachine>("StateMachine");
}

}  // namespace engine::anim
