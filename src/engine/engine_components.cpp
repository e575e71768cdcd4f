#include "engine/engine_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/text.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<ui::Text>("Text");
}

}  // namespace engine
