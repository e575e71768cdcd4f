#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine::physics {

class Collider;
class PhysicsWorld;

enum class BodyType {
    Static,     // never moves by itself; follows its node when code moves it
    Kinematic,  // moves by its own velocity, or is driven to where code puts its node
    Dynamic,    // moved by the simulation; writes its node's pose after each step
};

// A rigid body for the colliders on its node and below (down to the next Body). Angles and
// angular speeds are in degrees, like the node's rotation.
//
// JSON fields: "bodyType" ("dynamic", "kinematic", "static"), "gravityScale",
// "linearDamping", "angularDamping", "fixedRotation", "bullet", "sleepingAllowed",
// "simulated", "massScale", "mass" (0 = from the colliders' density), "interpolate",
// "velocity": [x, y], "angularVelocity", "maxSpeed" (0 = no limit).
class Body : public Component {
  public:
    ~Body() override;

    BodyType type() const { return type_; }
    void setType(BodyType type);

    // The exact pose of the last step (an interpolating node shows a blend instead).
    Vec2 position() const;
    float rotation() const;
    // Teleports body and node, with no sweep in between and no blend from the old pose.
    void setPosition(Vec2 position);
    void setRotation(float degrees);

    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);

    // Forces act over the coming step only: call each step (from onStep) to keep pushing.
    void addForce(Vec2 force);
    void addForceAt(Vec2 force, Vec2 worldPoint);
    void addTorque(float torque);
    void addImpulse(Vec2 impulse);
    void addImpulseAt(Vec2 impulse, Vec2 worldPoint);
    void addAngularImpulse(float impulse);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float damping);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float damping);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    // Continuous collision against other moving bodies too, for small fast things.
    bool bullet() const { return bullet_; }
    void setBullet(bool bullet);
    // A step moves a body by its speed without looking in between, so a small fast body
    // can land beyond something thin. A dynamic body with a top speed (units a second, 0
    // for none) starts each step no faster than that, which bounds how far one step takes
    // it; gravity adds one step's worth on top.
    float maxSpeed() const { return maxSpeed_; }
    void setMaxSpeed(float unitsPerSecond);
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void setSleepingAllowed(bool allowed);
    bool awake() const;
    void wake();

    // Off: the body and its colliders drop out of the simulation (touches end) but keep
    // their velocity; back on, they start from the node's pose.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);

    // Dynamic bodies only (0 otherwise): from the colliders' density and area, times the
    // mass scale, unless a fixed mass is set.
    float mass() const;
    float massScale() const { return massScale_; }
    void setMassScale(float scale);  // above zero
    float fixedMass() const { return fixedMass_; }
    void setFixedMass(float kilograms);  // 0 goes back to density times area

    // Drawing runs between steps; with this on the node shows the pose blended between the
    // last two steps at world.time().stepFraction, while the simulation keeps the exact one.
    bool interpolates() const { return interpolate_; }
    void setInterpolate(bool interpolate);
    Vec2 interpolatedPosition(double alpha) const;
    float interpolatedRotation(double alpha) const;

    void configure(const nlohmann::json& data) override;

  protected:
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;

  private:
    friend class PhysicsWorld;

    BodyType type_ = BodyType::Dynamic;
    // Before the Box2D body exists these wait to be applied; for a kinematic body they are
    // its own motion, restored after a step in which code drove it.
    Vec2 velocity_{};
    float angularVelocity_ = 0;  // degrees per second
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0;
    bool fixedRotation_ = false;
    bool bullet_ = false;
    bool sleepingAllowed_ = true;
    bool simulated_ = true;
    bool interpolate_ = false;
    float massScale_ = 1;
    float fixedMass_ = 0;
    float maxSpeed_ = 0;

    PhysicsWorld* physics_ = nullptr;
    b2Body* b2_ = nullptr;
    std::vector<Collider*> riders_;  // colliders attached to it, shapes or not
    size_t registryIndex_ = 0;
    size_t slot_ = kNoSlot;  // in the physics world's list for the body's type
    bool live_ = false;      // between onEnable and onDisable
    bool massDirty_ = false;
    bool driven_ = false;  // kinematic, pushed towards its node this step
    // How far its solid pieces go from its origin, in Box2D's lengths (with the mass).
    float reach_ = 0;

    static constexpr size_t kNoSlot = ~size_t{0};
};

}  // namespace engine::physics
