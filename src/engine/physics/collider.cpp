/*
 * Keeps a collider's settings and has the physics world attach or detach its shapes as it is
 * switched on, off or changed. Surface values are written straight to existing fixtures, while
 * changes of shape, offset or trigger kind detach and attach again.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include <box2d/b2_fixture.h>
#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/detail/b2_convert.h"
#include "engine/physics/detail/json_read.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"

namespace engine::physics {

// Detaching comes before unbinding, so the fixtures go while the physics world still knows the
// collider.
Collider::~Collider() {
    if (!physics_) return;
    physics_->detach(*this, true);
    physics_->unbind(*this);
}

void Collider::onEnable() {
    live_ = true;
    if (!physics_) {
        if (auto* physics = world().findSystem<PhysicsWorld>()) {
            physics->bind(*this);
        } else {
            world().log().warning(node().path() + ": " + kind() +
                                  " finds no PhysicsWorld (add one with world.addSystem)");
            return;
        }
    }
    physics_->attach(*this);
}

void Collider::onDisable() {
    live_ = false;
    if (physics_) physics_->detach(*this);
}

void Collider::refresh() {
    if (!physics_ || !live_) return;
    // Detaching can run handlers that change this collider, so its state is checked again
    // afterwards; a carrier already set means a handler attached it, and attaching twice is
    // avoided.
    physics_->detach(*this);
    // A handler of the end events may have switched the collider off meanwhile.
    if (live_ && !carrier_) physics_->attach(*this);
}

void Collider::shapeChanged() {
    refresh();
}

void Collider::setDensity(float density) {
    density_ = std::max(0.0f, density);
    for (b2Fixture* f : fixtures_) f->SetDensity(detail::toB2Density(density_));
    // Box2D does not update a body's mass when a fixture's density changes, so the body is marked.
    // Plain static geometry has no Body to mark.
    if (body_ && !fixtures_.empty()) physics_->markMassDirty(*body_);
}

void Collider::setFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    for (b2Fixture* f : fixtures_) f->SetFriction(friction_);
}

void Collider::setRestitution(float restitution) {
    restitution_ = std::max(0.0f, restitution);
    for (b2Fixture* f : fixtures_) f->SetRestitution(restitution_);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    // Built again rather than flipped in place, so touches end and begin as the new kind.
    refresh();
}

void Collider::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

// Fields are written directly instead of through the setters, so all of them together cost one
// rebuild at the end.
void Collider::configure(const nlohmann::json& data) {
    density_ = std::max(0.0f, detail::readFloat(data, "density", density_));
    friction_ = std::max(0.0f, detail::readFloat(data, "friction", friction_));
    restitution_ = std::max(0.0f, detail::readFloat(data, "restitution", restitution_));
    trigger_ = detail::readBool(data, "isTrigger", trigger_);
    offset_ = detail::readVec2(data, "offset", offset_);
    configureShape(data);
    shapeChanged();
}

}  // namespace engine::physics
