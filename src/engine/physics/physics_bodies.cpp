// The physics world's side of Body and Collider: making, switching and destroying Box2D
// bodies and pieces, and keeping the step lists in line with them.
#include <algorithm>
#include <string>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/b2_convert.h"
#include "engine/physics/detail/contact_tracker.h"
#include "engine/physics/detail/layer_filter.h"
#include "engine/physics/detail/node_listeners.h"
#include "engine/physics/detail/pose.h"
#include "engine/physics/detail/shape_builder.h"
#include "engine/physics/detail/shape_extent.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"

namespace engine::physics {

using detail::fromB2;
using detail::kDegreesToRadians;
using detail::toB2;

namespace {

b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_staticBody;
}

// The Body a collider on this node belongs to: on the node or the nearest one above.
Body* nearestBody(Node& node) {
    for (Node* n = &node; n; n = n->parent()) {
        if (Body* b = n->get<Body>()) return b;
    }
    return nullptr;
}

// Takes an element out in constant time by moving the last one into the gap and telling it its new
// index, so the list's order is not kept. Removing index 0 from A, B, C leaves C, B, with C's slot
// now 0. The list must not be empty and the index must be current.
template <typename T>
void removeAt(std::vector<T*>& list, size_t index, size_t T::*slot) {
    T* last = list.back();
    list[index] = last;
    last->*slot = index;
    list.pop_back();
}

}  // namespace

// --- bodies ------------------------------------------------------------------------------

void PhysicsWorld::bind(Body& body) {
    body.physics_ = this;
    body.registryIndex_ = bodies_.size();
    bodies_.push_back(&body);
}

void PhysicsWorld::unbind(Body& body) {
    if (body.massDirty_) std::erase(massDirty_, &body);
    body.massDirty_ = false;
    removeAt(bodies_, body.registryIndex_, &Body::registryIndex_);
    body.physics_ = nullptr;
}

void PhysicsWorld::ensureCreated(Body& body) {
    if (body.b2_) return;
    if (!body.physics_) bind(body);
    Node& node = body.node();
    b2BodyDef def;
    def.type = toB2(body.type_);
    def.position = detail::toB2(node.position().xy());
    def.angle = detail::toB2Radians(node.rotation());
    def.linearVelocity = detail::toB2(body.velocity_);
    def.angularVelocity = detail::toB2Radians(body.angularVelocity_);
    def.linearDamping = body.linearDamping_;
    def.angularDamping = body.angularDamping_;
    def.allowSleep = body.sleepingAllowed_;
    def.fixedRotation = body.fixedRotation_;
    def.bullet = body.bullet_;
    def.gravityScale = body.gravityScale_;
    def.enabled = false;  // until the component is on and simulated
    // Set before adoptColliders(): attach() calls back into ensureCreated(), which must find b2_
    // filled in and return at once.
    body.b2_ = world_->CreateBody(&def);
    markMassDirty(body);
    adoptColliders(body);
}

// Colliders below that went to a plain static body (or a Body further up) because this one
// did not exist yet.
void PhysicsWorld::adoptColliders(Body& body) {
    for (Collider* c : body.node().getAllInChildren<Collider>(true)) {
        if (c->physics_ != this || !c->carrier_ || c->body_ == &body) continue;
        if (nearestBody(c->node()) != &body) continue;
        detach(*c);
        // Looked at again because detaching can run handlers, and one of them may have switched
        // the collider off or attached it already.
        if (c->live_ && !c->carrier_) attach(*c);
    }
}

void PhysicsWorld::updateSimulated(Body& body) {
    if (!body.b2_) return;
    bool want = body.live_ && body.simulated_;
    if (want == body.b2_->IsEnabled()) return;
    if (want) {
        Node& node = body.node();
        // Nothing follows the node while the body is off, so its pose is taken up now, before the
        // pieces enter collision at the old place and before track() reads the body's pose as its
        // starting point.
        body.b2_->SetTransform(detail::toB2(node.position().xy()),
                               detail::toB2Radians(node.rotation()));
        body.b2_->SetEnabled(true);
        track(body);
    } else {
        untrack(body);
        body.b2_->SetEnabled(false);  // ends its touches
        deliver();
    }
}

// With quiet set the riders are left without a carrier and no events go out from here; otherwise
// each live one moves to whatever carries it next, and events are delivered last, when the
// bookkeeping is whole again.
void PhysicsWorld::destroyBody(Body& body, bool quiet) {
    if (!body.b2_) return;
    untrack(body);
    if (body.massDirty_) std::erase(massDirty_, &body);
    body.massDirty_ = false;
    std::vector<Collider*> riders = std::move(body.riders_);
    body.riders_.clear();
    for (Collider* c : riders) {
        // DestroyBody() frees the pieces with the body, so the handles are dropped here and not
        // destroyed one by one.
        c->fixtures_.clear();
        c->body_ = nullptr;
        c->carrier_ = nullptr;
    }
    b2Body* dying = body.b2_;
    body.b2_ = nullptr;
    world_->DestroyBody(dying);  // ends the touches of all its pieces
    for (Collider* c : riders) {
        // The old hold on the listeners is let go only after attach() has taken a new one on the
        // same node: the count goes 1, 2, 1 and the set survives, where releasing first could
        // touch 0 and throw it away.
        detail::NodeListeners* held = c->listeners_;
        c->listeners_ = nullptr;
        if (quiet) {
            tracker_->forget(c);
        } else if (c->live_ && !c->isDestroyed() && !c->node().isDestroyed()) {
            attach(*c);  // to the next Body up, or a plain static body
        }
        releaseListeners(held);
    }
    if (!quiet) deliver();
}

void PhysicsWorld::changeType(Body& body, BodyType type) {
    bool tracked = body.slot_ != Body::kNoSlot;
    // untrack() and track() pick their list by type_, so one has to run before the type changes
    // and the other after.
    if (tracked) untrack(body);
    if (type == BodyType::Kinematic) {
        // What it moves by from now on is what it was moving by.
        body.velocity_ = fromB2(body.b2_->GetLinearVelocity());
        body.angularVelocity_ = body.b2_->GetAngularVelocity() * detail::kRadiansToDegrees;
    }
    body.type_ = type;
    body.b2_->SetType(toB2(type));  // ends its touches
    if (tracked) track(body);
    // SetType() recomputes the mass from the pieces' densities, so a fixed mass or a scale has to
    // be put back before the next step.
    markMassDirty(body);
    deliver();
}

// Needs a body that has been created. Afterwards the step lists hold the new pose as if it had
// been there all along, so neither blending nor the check for nodes moved by code reacts to the
// jump.
void PhysicsWorld::teleport(Body& body, Vec2 position, float degrees) {
    body.b2_->SetTransform(detail::toB2(position), detail::toB2Radians(degrees));
    if (body.type_ == BodyType::Dynamic) body.b2_->SetAwake(true);
    detail::writePose(body.node(), position, degrees);
    if (body.slot_ == Body::kNoSlot) return;
    if (body.type_ == BodyType::Dynamic) {
        detail::Motion& m = motions_[body.slot_];
        m.previous = m.current = position;
        m.previousAngle = m.currentAngle = degrees * kDegreesToRadians;
        m.settled = false;
        detail::noteShown(m);
    } else {
        auto& list = body.type_ == BodyType::Kinematic ? kinematics_ : statics_;
        // Read back from the node, since a parent may round what was written; the difference would
        // look like a move by code.
        list[body.slot_].seenPosition = body.node().position().xy();
        list[body.slot_].seenRotation = body.node().rotation();
    }
}

void PhysicsWorld::markMassDirty(Body& body) {
    if (body.massDirty_) return;
    body.massDirty_ = true;
    massDirty_.push_back(&body);
}

// Worked out once for all the pieces added or removed since the last step: Box2D would
// otherwise go over every piece of the body for each one added.
void PhysicsWorld::settleMass(Body& body) {
    body.massDirty_ = false;
    if (!body.b2_) return;
    // Comes before the type check because chooseContinuous() uses the reach of kinematic bodies
    // too. Triggers are left out, as they push nothing.
    body.reach_ = 0;
    for (const b2Fixture* f = body.b2_->GetFixtureList(); f; f = f->GetNext()) {
        if (!f->IsSensor()) body.reach_ = std::max(body.reach_, detail::reachOf(*f->GetShape()));
    }
    if (body.type_ != BodyType::Dynamic) return;
    body.b2_->ResetMassData();
    b2MassData md;
    body.b2_->GetMassData(&md);
    // Box2D leaves a body without solid pieces weightless, floating where it is; ours weigh
    // a kilogram and fall.
    bool shapeless = !(md.mass > 0);
    if (shapeless) md.mass = 1;
    // A fixed mass wins over the scale: pieces weighing 2 with a fixed mass of 5 give 2.5, and the
    // inertia grows by the same 2.5, as if the pieces were denser.
    float scale = body.fixedMass_ > 0 ? body.fixedMass_ / md.mass : body.massScale_;
    if (scale == 1.0f && !shapeless) return;
    md.mass *= scale;
    md.I *= scale;
    body.b2_->SetMassData(&md);
}

void PhysicsWorld::track(Body& body) {
    Node& node = body.node();
    switch (body.type_) {
        case BodyType::Dynamic: {
            Vec2 p = fromB2(body.b2_->GetPosition());
            float a = body.b2_->GetAngle();
            body.slot_ = motions_.size();
            // Both poses start equal, so there is nothing to blend until a step has run. The
            // node's own pose goes in as the shown one, or the next step could take a rounding
            // difference for a move by code.
            motions_.push_back({&body, body.b2_, &node, p, p, a, a, false, body.interpolate_,
                                node.position().xy(), node.rotation()});
            if (body.interpolate_) ++interpolating_;
            break;
        }
        case BodyType::Kinematic:
            addFollow({body.b2_, &node, &body, nullptr, node.position().xy(), node.rotation()},
                      kinematics_);
            break;
        case BodyType::Static:
            addFollow({body.b2_, &node, &body, nullptr, node.position().xy(), node.rotation()},
                      statics_);
            break;
    }
}

void PhysicsWorld::untrack(Body& body) {
    if (body.slot_ == Body::kNoSlot) return;
    size_t slot = body.slot_;
    body.slot_ = Body::kNoSlot;
    if (body.driven_) {
        std::erase(driven_, &body);
        body.driven_ = false;
    }
    switch (body.type_) {
        case BodyType::Dynamic:
            if (motions_[slot].interpolate) --interpolating_;
            // Skipped for the last entry: it would be its own replacement, and writing its slot
            // back would undo the kNoSlot set above.
            if (slot + 1 != motions_.size()) {
                motions_[slot] = motions_.back();
                motions_[slot].body->slot_ = slot;
            }
            motions_.pop_back();
            break;
        case BodyType::Kinematic:
            removeFollow(slot, kinematics_);
            break;
        case BodyType::Static:
            removeFollow(slot, statics_);
            break;
    }
}

void PhysicsWorld::addFollow(detail::Follow follow, std::vector<detail::Follow>& list) {
    size_t slot = list.size();
    if (follow.body) follow.body->slot_ = slot;
    if (follow.anchor) follow.anchor->slot = slot;
    list.push_back(follow);
}

void PhysicsWorld::removeFollow(size_t slot, std::vector<detail::Follow>& list) {
    if (slot + 1 != list.size()) {
        list[slot] = list.back();
        detail::Follow& moved = list[slot];
        if (moved.body) moved.body->slot_ = slot;
        if (moved.anchor) moved.anchor->slot = slot;
    }
    list.pop_back();
}

void PhysicsWorld::setInterpolate(Body& body, bool interpolate) {
    if (body.type_ != BodyType::Dynamic || body.slot_ == Body::kNoSlot) return;
    detail::Motion& m = motions_[body.slot_];
    if (m.interpolate == interpolate) return;
    m.interpolate = interpolate;
    interpolating_ += interpolate ? 1 : -1;
    // onLateFrame() no longer touches this node and a settled body is not written again, so a node
    // left between two poses is put on the current one now.
    if (!interpolate) {
        detail::writePose(*m.node, m.current, m.currentAngle * detail::kRadiansToDegrees);
        detail::noteShown(m);
    }
}

// Points into motions_, so the result holds only until the next body is tracked or untracked.
const detail::Motion* PhysicsWorld::motionOf(const Body& body) const {
    if (body.type_ != BodyType::Dynamic || body.slot_ == Body::kNoSlot) return nullptr;
    return &motions_[body.slot_];
}

// --- colliders ---------------------------------------------------------------------------

void PhysicsWorld::bind(Collider& collider) {
    collider.physics_ = this;
    collider.registryIndex_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsWorld::unbind(Collider& collider) {
    removeAt(colliders_, collider.registryIndex_, &Collider::registryIndex_);
    collider.physics_ = nullptr;
}

// Puts the collider's pieces on the nearest Body, made now if need be, or on an anchor shared by
// the node's colliders. The collider must have no carrier yet, as the old one would be overwritten
// without being released.
void PhysicsWorld::attach(Collider& c) {
    Node& node = c.node();
    Node* bodyNode = &node;
    if (Body* body = nearestBody(node)) {
        // Creating the Body sweeps the colliders below it, this one included; with carrier_ still
        // null it is passed over there and is not attached twice.
        ensureCreated(*body);
        c.body_ = body;
        c.carrier_ = body->b2_;
        bodyNode = &body->node();
        body->riders_.push_back(&c);
    } else {
        detail::Anchor& anchor = acquireAnchor(node);
        c.anchor_ = &anchor;
        c.carrier_ = anchor.b2;
    }
    c.listeners_ = acquireListeners(node);
    if (node.layer() < 0 || node.layer() >= kLayerCount) {
        node.world().log().warning(node.path() + ": layer " + std::to_string(node.layer()) +
                                   " is outside 0.." + std::to_string(kLayerCount - 1) +
                                   "; its colliders count as layer 0");
    }
    b2FixtureDef def;
    def.friction = c.friction_;
    def.restitution = c.restitution_;
    def.isSensor = c.trigger_;
    // Box2D's default, 1 a second, is in its own lengths; bounces start where they did.
    def.restitutionThreshold = b2FixtureDef().restitutionThreshold * detail::kLengthScale;
    // How queries get from a piece back to its collider, which therefore must stay at this address
    // while its pieces exist.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    detail::ShapeBuilder builder(*c.carrier_, *bodyNode, node, def, c.density_, node.world().log(),
                                 c.kind());
    c.buildShapes(builder);
    c.fixtures_ = std::move(builder.fixtures());
    if (c.body_ && !c.fixtures_.empty()) markMassDirty(*c.body_);
}

void PhysicsWorld::detach(Collider& c, bool quiet) {
    if (!c.carrier_) return;
    bool hadPieces = !c.fixtures_.empty();
    for (b2Fixture* f : c.fixtures_) c.carrier_->DestroyFixture(f);  // ends its touches
    c.fixtures_.clear();
    c.carrier_ = nullptr;
    if (Body* body = c.body_) {
        std::erase(body->riders_, &c);
        if (hadPieces) markMassDirty(*body);  // Box2D reset the mass without our scale
        c.body_ = nullptr;
    }
    if (c.anchor_) {
        // Comes after the pieces are gone: the last user takes the b2Body down, and whatever is
        // still on it.
        releaseAnchor(*c.anchor_);
        c.anchor_ = nullptr;
    }
    if (quiet) tracker_->forget(&c);
    detail::NodeListeners* held = c.listeners_;
    c.listeners_ = nullptr;
    // Comes before deliver(): end events still queued may name this set, and releaseListeners()
    // then parks it until they are out.
    releaseListeners(held);
    if (!quiet) deliver();
}

detail::Anchor& PhysicsWorld::acquireAnchor(Node& node) {
    auto& anchor = anchors_[&node];
    if (!anchor) {
        // Colliders and statics_ keep the anchor's bare address, so it has its own allocation and
        // stays put when the map grows.
        anchor = std::make_unique<detail::Anchor>();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = detail::toB2(node.position().xy());
        def.angle = detail::toB2Radians(node.rotation());
        anchor->node = &node;
        anchor->b2 = world_->CreateBody(&def);
        anchor->users = 0;
        addFollow({anchor->b2, &node, nullptr, anchor.get(), node.position().xy(), node.rotation()},
                  statics_);
    }
    ++anchor->users;
    return *anchor;
}

void PhysicsWorld::releaseAnchor(detail::Anchor& anchor) {
    if (--anchor.users > 0) return;
    // The entry goes while the anchor still knows its slot; erasing from the map comes last
    // because it frees the anchor.
    removeFollow(anchor.slot, statics_);
    world_->DestroyBody(anchor.b2);
    anchors_.erase(anchor.node);
}

detail::NodeListeners* PhysicsWorld::acquireListeners(Node& node) {
    auto& listeners = listeners_[&node];
    if (!listeners) {
        listeners = std::make_unique<detail::NodeListeners>(node, departures_, stayNodes_);
    }
    ++listeners->users;
    return listeners.get();
}

void PhysicsWorld::releaseListeners(detail::NodeListeners* listeners) {
    if (!listeners || --listeners->users > 0) return;
    // Events waiting to go out may still name it.
    if (delivering_ || !tracker_->queue().empty()) {
        // Noted by node, not by pointer: deliver() looks the set up again and drops it only if its
        // count is still 0, so one taken up again in the meantime is kept.
        idleListeners_.push_back(&listeners->node());
    } else {
        listeners_.erase(&listeners->node());
    }
}

}  // namespace engine::physics
