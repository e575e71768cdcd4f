#include "game/game_setup.h"

#include "engine/core/component_registry.h"
#include "engine/engine_components.h"
#include "game/panels/main_panel.h"

namespace game {

void registerGameComponents(engine::ComponentRegistry& registry) {
    engine::registerEngineComponents(registry);
    registry.add<MainPanel>("MainPanel");
}

}  // namespace game
