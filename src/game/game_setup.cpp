#include "game/game_setup.h"

#include "engine/core/component_registry.h"

namespace game {

void registerGameComponents(engine::ComponentRegistry&) {}

}  // namespace game
