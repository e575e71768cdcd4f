#include "game/level/level_components.h"

#include "engine/core/component_registry.h"
#include "game/level/conveyor.h"
#include "game/level/line_rend_parent.h"
#include "game/level/look_at_script.h"
#include "game/level/magnify_glass.h"
#include "game/level/obstacle.h"
#include "game/level/trignometric.h"

void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<Obstacle>("Obstacle");
    registry.add<Conveyor>("Conveyor");
    registry.add<MagnifyGlass>("MagnifyGlass");
    registry.add<TrignometricMovement>("TrignometricMovement");
    registry.add<TrignometricTanMovement>("TrignometricTanMovement");
    registry.add<TrignometricRotation>("TrignometricRotation");
    registry.add<TrignometricScale>("TrignometricScale");
    registry.add<LookAtScript>("LookAtScript");
    registry.add<LineRendParent>("LineRendParent");
}
