/*
 * Moves a stick down and up for two separate causes, water and glass. Water contacts are counted,
 * the glass is a flag, and while that flag is set water starts no movement.
 */
#include "game/level/obstacle.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/builders.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_system.h"

namespace tw = engine::tween;

void Obstacle::onStart() {
    // Every tween aims at an offset from this resting height, so repeated dips do not add up.
    y = node().position().y;
}

void Obstacle::SetHit() {
    count += 1;
    sugarLeaveTweener.kill();
    if (isGlassHit || isHit) return;
    isHit = true;
    tw::of(world()).play(tw::Sequence()
                             .append(tw::moveY(node(), y - kWaterDip, 0.1))
                             .append(tw::moveY(node(), y - kWaterRest, 0.02)));
}

void Obstacle::SetLeave() {
    count -= 1;
    // With three contacts, the first two leaves return here at 2 and 1; the third starts the rise.
    // Each SetHit therefore needs its own SetLeave.
    if (count >= 1 || isGlassHit) return;
    sugarLeaveTweener = tw::of(world()).play(
        tw::moveY(node(), y, 0.15, {.delay = 0.15, .onComplete = [this] { isHit = false; }}));
}

void Obstacle::SetGlassHit() {
    glassLeaveTweener.kill();
    if (isGlassHit) return;
    isGlassHit = true;
    tw::of(world()).play(tw::moveY(node(), y - kWaterDip, 0.1));
}

void Obstacle::SetLeaveGlass() {
    glassLeaveTweener = tw::of(world()).play(
        tw::moveY(node(), y, 0.1, {.delay = 0.15, .onComplete = [this] { isGlassHit = false; }}));
}
