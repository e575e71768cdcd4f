/*
 * Restores gravity scale 1 to water already counted by GlassFill when it enters this trigger;
 * other objects are ignored.
 */
#include "game/level/glass_out.h"

#include "engine/core/node.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"

void GlassOut::onTriggerBegin(engine::physics::Collider& other) {
    if (other.node().tag() != "InGlassWater") return;
    if (engine::physics::Body* body = other.body()) body->setGravityScale(1);
}
