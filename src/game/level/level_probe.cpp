/*
 * Reads a running level's progress from its GlassFill without changing it; when there is none, the
 * count is 0 and the result not shown.
 */
#include "game/level/level_probe.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/level/glass_fill.h"

namespace {
// Depends on the "GlassParent" tag and the node name "Line"; renaming either makes both probes
// report nothing.
const GlassFill* glassFill(const engine::World& world) {
    engine::Node* glass = world.findWithTag("GlassParent");
    engine::Node* line = glass ? glass->find("Line") : nullptr;
    return line ? line->get<GlassFill>() : nullptr;
}
}  // namespace

int LevelCounted(const engine::World& world) {
    const GlassFill* fill = glassFill(world);
    return fill ? fill->triggerCount : 0;
}

bool LevelResultShown(const engine::World& world) {
    const GlassFill* fill = glassFill(world);
    return fill && fill->settlementShown;
}
