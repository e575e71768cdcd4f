/*
 * Maps name strings to the level's component types, one registry entry per type. The string is the
 * key and the template argument is the class behind it, so the two can change separately.
 */
#include "game/level/level_components.h"

#include "engine/core/component_registry.h"
#include "game/level/conveyor.h"
#include "game/level/dynamic_particle.h"
#include "game/level/game_manager.h"
#include "game/level/glass.h"
#include "game/level/glass_fill.h"
#include "game/level/glass_out.h"
#include "game/level/hint_script.h"
#include "game/level/line_rend_parent.h"
#include "game/level/look_at_script.h"
#include "game/level/magnify_glass.h"
#include "game/level/obstacle.h"
#include "game/level/settlement_panel.h"
#include "game/level/supplement_stars_panel.h"
#include "game/level/trignometric.h"
#include "game/level/water_fill.h"

// A new behaviour needs both its header above and an entry here. Renaming a class is harmless to
// scenes as long as its string stays the same; changing a string breaks the scenes that still use
// the old one.
void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<Obstacle>("Obstacle");
    registry.add<Conveyor>("Conveyor");
    registry.add<MagnifyGlass>("MagnifyGlass");
    // The spelling "Trignometric" is part of these four keys, so correcting it here alone would
    // break the match.
    registry.add<TrignometricMovement>("TrignometricMovement");
    registry.add<TrignometricTanMovement>("TrignometricTanMovement");
    registry.add<TrignometricRotation>("TrignometricRotation");
    registry.add<TrignometricScale>("TrignometricScale");
    registry.add<LookAtScript>("LookAtScript");
    registry.add<LineRendParent>("LineRendParent");
    registry.add<GameManager>("GameManager");
    registry.add<HintScript>("HintScript");
    registry.add<DynamicParticle>("DynamicParticle");
    registry.add<GlassFill>("GlassFill");
    registry.add<Glass>("Glass");
    registry.add<GlassOut>("GlassOut");
    registry.add<WaterFill>("WaterFill");
    registry.add<SettlementPanel>("SettlementPanel");
    registry.add<SupplementStarsPanel>("SupplementStarsPanel");
}
