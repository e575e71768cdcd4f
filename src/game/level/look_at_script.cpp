#include "game/level/look_at_script.h"

#include <cmath>

#include "engine/core/node.h"
#include "game/level/pointer_access.h"

void LookAtScript::onFrame() {
    engine::Vec2 v = PointerWorldPosition(world()) - node().position().xy();
    // An easing factor of 10 per frame reaches the target at once, so set it directly.
    node().setRotation(std::atan2(v.y, v.x) * 180.0f / 3.14159265358979f);
}
