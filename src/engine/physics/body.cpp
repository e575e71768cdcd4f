/*
 * Connects a node's rigid body settings to its Box2D body, which the physics world creates, moves
 * and destroys. Settings are kept in fields, so they can be set before the Box2D body exists; once
 * it does, setters also pass them on and pose and velocity are read from it. Enabling binds to the
 * physics world once, then ensures the body exists and updates whether it is simulated. Changes
 * that affect mass only mark it dirty, and it is settled when needed.
 */
#include "engine/physics/body.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <box2d/b2_body.h>
#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/detail/b2_convert.h"
#include "engine/physics/detail/json_read.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"

namespace engine::physics {

using detail::fromB2;
using detail::kDegreesToRadians;
using detail::kRadiansToDegrees;
using detail::toB2;

// A body that was never bound has nothing to give back. Otherwise the Box2D body goes first, while
// the physics world still knows this object.
Body::~Body() {
    if (!physics_) return;
    physics_->destroyBody(*this, true);
    physics_->unbind(*this);
}

void Body::onEnable() {
    live_ = true;
    if (!physics_) {
        if (auto* physics = world().findSystem<PhysicsWorld>()) {
            // bind must leave physics_ set, since the calls after this block use it.
            physics->bind(*this);
        } else {
            world().log().warning(node().path() +
                                  ": Body finds no PhysicsWorld (add one with world.addSystem)");
            // physics_ stays null here, so the next enable searches for a physics world again.
            return;
        }
    }
    physics_->ensureCreated(*this);
    physics_->updateSimulated(*this);
}

// Disabling keeps the Box2D body and the binding; it only lets the physics world work out afresh
// whether the body takes part. live_ must change before that call.
void Body::onDisable() {
    live_ = false;
    if (physics_) physics_->updateSimulated(*this);
}

void Body::onDestroy() {
    if (physics_) physics_->destroyBody(*this, false);
}

void Body::setType(BodyType type) {
    if (type == type_) return;
    if (physics_ && b2_) {
        // type_ still holds the old type at this point, so changeType can see both the old and the
        // new one.
        physics_->changeType(*this, type);
    } else {
        type_ = type;
    }
}

Vec2 Body::position() const {
    return b2_ ? fromB2(b2_->GetPosition()) : node().position().xy();
}

float Body::rotation() const {
    return b2_ ? b2_->GetAngle() * kRadiansToDegrees : node().rotation();
}

void Body::setPosition(Vec2 position) {
    if (physics_ && b2_) {
        // A teleport sets the whole pose, so the current rotation is passed along to keep it.
        physics_->teleport(*this, position, rotation());
    } else {
        // Without a Box2D body the node holds the pose; its depth z is kept.
        node().setPosition({position, node().position().z});
    }
}

void Body::setRotation(float degrees) {
    if (physics_ && b2_) {
        physics_->teleport(*this, position(), degrees);
    } else {
        node().setRotation(degrees);
    }
}

Vec2 Body::velocity() const {
    return b2_ ? fromB2(b2_->GetLinearVelocity()) : velocity_;
}

void Body::setVelocity(Vec2 velocity) {
    // Stored even when Box2D has the body, because the field also serves as a kinematic body's own
    // motion.
    velocity_ = velocity;
    if (b2_) b2_->SetLinearVelocity(toB2(velocity));
}

float Body::angularVelocity() const {
    return b2_ ? b2_->GetAngularVelocity() * kRadiansToDegrees : angularVelocity_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2_) b2_->SetAngularVelocity(detail::toB2Radians(degreesPerSecond));
}

// Forces and impulses are not stored: without a Box2D body the call does nothing. The true
// argument wakes a sleeping body, which would otherwise ignore the push.
void Body::addForce(Vec2 force) {
    if (b2_) b2_->ApplyForceToCenter(toB2(force), true);
}

void Body::addForceAt(Vec2 force, Vec2 worldPoint) {
    if (b2_) b2_->ApplyForce(toB2(force), toB2(worldPoint), true);
}

void Body::addTorque(float torque) {
    if (b2_) b2_->ApplyTorque(detail::toB2Torque(torque), true);
}

void Body::addImpulse(Vec2 impulse) {
    if (b2_) b2_->ApplyLinearImpulseToCenter(toB2(impulse), true);
}

void Body::addImpulseAt(Vec2 impulse, Vec2 worldPoint) {
    if (b2_) b2_->ApplyLinearImpulse(toB2(impulse), toB2(worldPoint), true);
}

void Body::addAngularImpulse(float impulse) {
    if (b2_) b2_->ApplyAngularImpulse(detail::toB2Torque(impulse), true);
}

void Body::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2_) b2_->SetGravityScale(scale);
}

void Body::setLinearDamping(float damping) {
    // Negative damping would speed the body up, so -2 becomes 0.
    linearDamping_ = std::max(0.0f, damping);
    if (b2_) b2_->SetLinearDamping(linearDamping_);
}

void Body::setAngularDamping(float damping) {
    angularDamping_ = std::max(0.0f, damping);
    if (b2_) b2_->SetAngularDamping(angularDamping_);
}

void Body::setFixedRotation(bool fixed) {
    // Leaving early on no change matters, because Box2D resets the mass and stops the spin when
    // this flag changes.
    if (fixed == fixedRotation_) return;
    fixedRotation_ = fixed;
    if (!b2_) return;
    b2_->SetFixedRotation(fixed);
    physics_->markMassDirty(*this);  // Box2D worked the mass out afresh, without our scale
}

void Body::setBullet(bool bullet) {
    bullet_ = bullet;
    if (b2_) b2_->SetBullet(bullet);
}

void Body::setMaxSpeed(float unitsPerSecond) {
    // Written as a negated comparison so that NaN is refused as well as negative values.
    if (!(unitsPerSecond >= 0)) throw std::invalid_argument("\"maxSpeed\" must be 0 or above");
    maxSpeed_ = unitsPerSecond;
}

void Body::setSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    if (b2_) b2_->SetSleepingAllowed(allowed);
}

bool Body::awake() const {
    return b2_ && b2_->IsEnabled() && b2_->IsAwake();
}

void Body::wake() {
    if (b2_) b2_->SetAwake(true);
}

void Body::setSimulated(bool simulated) {
    simulated_ = simulated;
    if (physics_ && b2_) physics_->updateSimulated(*this);
}

float Body::mass() const {
    if (!b2_ || type_ != BodyType::Dynamic) return 0;
    // Mass changes are settled on first reading, so several in a row cost one calculation. The
    // cast is needed because settleMass changes the body while this getter is const.
    if (massDirty_) physics_->settleMass(const_cast<Body&>(*this));
    return b2_->GetMass();
}

void Body::setMassScale(float scale) {
    if (!(scale > 0)) {
        // A bad scale is logged and the old one kept, unlike in configure, which throws.
        world().log().warning(node().path() + ": Body mass scale must be above zero, not " +
                              std::to_string(scale));
        return;
    }
    massScale_ = scale;
    if (physics_ && b2_) physics_->markMassDirty(*this);
}

void Body::setFixedMass(float kilograms) {
    // A negative mass becomes 0, which means no fixed mass.
    fixedMass_ = std::max(0.0f, kilograms);
    if (physics_ && b2_) physics_->markMassDirty(*this);
}

void Body::setInterpolate(bool interpolate) {
    if (interpolate == interpolate_) return;
    interpolate_ = interpolate;
    if (physics_) physics_->setInterpolate(*this, interpolate);
}

Vec2 Body::interpolatedPosition(double alpha) const {
    const detail::Motion* m = physics_ ? physics_->motionOf(*this) : nullptr;
    if (!m) return position();
    // With previous x 2, current x 4 and alpha 0.25 this gives 2.5. Without a motion record the
    // exact position is returned above.
    return m->previous + (m->current - m->previous) * static_cast<float>(alpha);
}

float Body::interpolatedRotation(double alpha) const {
    const detail::Motion* m = physics_ ? physics_->motionOf(*this) : nullptr;
    if (!m) return rotation();
    // Angles are blended in radians and converted last: 1.0 to 1.2 at alpha 0.5 gives 1.1, about
    // 63 degrees. There is no wrapping at a full turn.
    float a = m->previousAngle + (m->currentAngle - m->previousAngle) * static_cast<float>(alpha);
    return a * kRadiansToDegrees;
}

// A field missing from the data falls back to its current value, so partial data changes only what
// it names. Values go through the setters to reach an existing Box2D body. A throw leaves the
// fields handled before it applied.
void Body::configure(const nlohmann::json& data) {
    using detail::readBool;
    using detail::readFloat;
    if (auto t = data.find("bodyType"); t != data.end()) {
        // A value that is not a string becomes an empty name and ends in the same error as an
        // unknown one.
        std::string name = t->is_string() ? t->get<std::string>() : "";
        if (name == "dynamic") {
            setType(BodyType::Dynamic);
        } else if (name == "kinematic") {
            setType(BodyType::Kinematic);
        } else if (name == "static") {
            setType(BodyType::Static);
        } else {
            throw std::invalid_argument(
                "\"bodyType\" must be \"dynamic\", \"kinematic\" or \"static\"");
        }
    }
    setGravityScale(readFloat(data, "gravityScale", gravityScale_));
    setLinearDamping(readFloat(data, "linearDamping", linearDamping_));
    setAngularDamping(readFloat(data, "angularDamping", angularDamping_));
    setFixedRotation(readBool(data, "fixedRotation", fixedRotation_));
    setBullet(readBool(data, "bullet", bullet_));
    setSleepingAllowed(readBool(data, "sleepingAllowed", sleepingAllowed_));
    setMaxSpeed(readFloat(data, "maxSpeed", maxSpeed_));
    setSimulated(readBool(data, "simulated", simulated_));
    float scale = readFloat(data, "massScale", massScale_);
    // Checked here because setMassScale would only warn, and bad data should stop the
    // configuration.
    if (!(scale > 0)) throw std::invalid_argument("\"massScale\" must be above zero");
    setMassScale(scale);
    setFixedMass(readFloat(data, "mass", fixedMass_));
    setInterpolate(readBool(data, "interpolate", interpolate_));
    // Velocities are set only when given: falling back to the stored value would overwrite the
    // current speed of a moving body with an old one.
    if (data.contains("velocity")) setVelocity(detail::readVec2(data, "velocity", velocity_));
    if (data.contains("angularVelocity"))
        setAngularVelocity(readFloat(data, "angularVelocity", angularVelocity_));
}

}  // namespace engine::physics
