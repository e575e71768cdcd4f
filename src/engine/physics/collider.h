#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;

namespace engine::physics {

class Body;
class PhysicsWorld;

namespace detail {
struct Anchor;
class ContactTracker;
class NodeListeners;
class ShapeBuilder;
}  // namespace detail

// A solid (or, as a trigger, sensing) shape. It belongs to the Body on its node or the
// nearest one above; with no Body anywhere up the tree it is part of a plain static body for
// its node, which follows the node when code moves it. Shapes are sized by the node's world
// scale when the collider is switched on (and on refresh()). JSON fields: "density",
// "friction", "restitution", "isTrigger", "offset": [x, y], plus those of the shape.
class Collider : public Component {
  public:
    ~Collider() override;

    float density() const { return density_; }
    void setDensity(float density);  // kg per square unit; below zero counts as zero
    float friction() const { return friction_; }
    void setFriction(float friction);  // for touches that begin from now on
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);  // for touches that begin from now on
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // In the node's own space, so it scales and turns with the node.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    // The Body this collider belongs to; nullptr for plain static geometry or while it is
    // not in the simulation.
    Body* body() const { return body_; }
    // Switched on, with a physics world and at least one shape Box2D accepted.
    bool inSimulation() const { return !fixtures_.empty(); }
    // Builds the shapes again: after the node's scale, layer or place under its body changed.
    void refresh();

    void configure(const nlohmann::json& data) final;

  protected:
    Collider() = default;

    void onEnable() final;
    void onDisable() final;

    // Adds the shapes, in the node's own space (the offset is for them to apply).
    virtual void buildShapes(detail::ShapeBuilder& builder) = 0;
    // The type name for messages ("CircleCollider").
    virtual const char* kind() const = 0;
    // The shape's own JSON fields.
    virtual void configureShape(const nlohmann::json& data) = 0;
    // For shape fields: builds again if the collider is in the simulation.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    friend class detail::ContactTracker;

    float density_ = 1;
    float friction_ = 0.4f;
    float restitution_ = 0;
    bool trigger_ = false;
    Vec2 offset_{};

    PhysicsWorld* physics_ = nullptr;
    Body* body_ = nullptr;
    detail::Anchor* anchor_ = nullptr;
    b2Body* carrier_ = nullptr;  // the Box2D body of body_ or anchor_
    std::vector<b2Fixture*> fixtures_;
    detail::NodeListeners* listeners_ = nullptr;
    size_t registryIndex_ = 0;
    bool live_ = false;  // between onEnable and onDisable
};

}  // namespace engine::physics
