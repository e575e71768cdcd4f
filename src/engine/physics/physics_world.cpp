#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/node.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/detail/b2_convert.h"
#include "engine/physics/detail/contact_tracker.h"
#include "engine/physics/detail/layer_filter.h"
#include "engine/physics/detail/node_listeners.h"
#include "engine/physics/detail/pose.h"

namespace engine::physics {

using detail::ContactEvent;
using detail::fromB2;
using detail::kDegreesToRadians;
using detail::kRadiansToDegrees;
using detail::toB2;

namespace {

// Box2D moves a body at most b2_maxTranslation (its lengths) per step; a kinematic node put
// further away than this in one go (reset to its start, say) is teleported rather than
// driven there.
constexpr float kLongestDrive = 0.5f * b2_maxTranslation * detail::kUnitsPerB2;
constexpr float kWidestTurn = 90.0f;

float wrapDegrees(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(toB2({0.0f, -9.81f}))),
      tracker_(std::make_unique<detail::ContactTracker>()),
      filter_(std::make_unique<detail::LayerFilter>(layerMasks_)),
      departures_(std::make_shared<uint64_t>(0)) {
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
    world_->SetContactListener(tracker_.get());
    world_->SetContactFilter(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still bound goes on without a simulation.
    for (Body* b : bodies_) {
        b->physics_ = nullptr;
        b->b2_ = nullptr;
        b->riders_.clear();
        b->slot_ = Body::kNoSlot;
        b->massDirty_ = false;
        b->driven_ = false;
    }
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
        c->body_ = nullptr;
        c->anchor_ = nullptr;
        c->carrier_ = nullptr;
        c->fixtures_.clear();
        c->listeners_ = nullptr;
    }
    listeners_.clear();
    world_.reset();
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    world_->SetGravity(toB2(gravity));
}

void PhysicsWorld::setIterations(int velocity, int position) {
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (layerMasks_[a] >> b) & 1u;
}

void PhysicsWorld::refilterAll() {
    for (Collider* c : colliders_) {
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
}

size_t PhysicsWorld::bodyCount() const {
    return static_cast<size_t>(world_->GetBodyCount());
}

size_t PhysicsWorld::touchingPairs() const {
    return tracker_->pairCount();
}

const b2World& PhysicsWorld::box2d() const {
    return *world_;
}

float PhysicsWorld::lengthScale() {
    return detail::kLengthScale;
}

// --- the step ----------------------------------------------------------------------------

void PhysicsWorld::onStep(World& world) {
    const float dt = static_cast<float>(world.time().fixedDelta);
    ++step_;
    tracker_->beginStep(step_);
    for (Body* b : massDirty_) {
        if (b->massDirty_) settleMass(*b);
    }
    massDirty_.clear();
    followNodes(dt);
    prepareDynamics(dt);
    chooseContinuous(dt);

    stepping_ = true;
    world_->Step(dt, velocityIterations_, positionIterations_);
    stepping_ = false;

    syncMotions();
    syncKinematics();
    if (stayNodes_ > 0) tracker_->queueStays();
    deliver();
}

// Gives the body the velocities that take it to (p, r) in one step, or, when that is
// further than a step may drive, sets it there and says so. Written as "not within" so
// that a pose that is not a number jumps too, where the conversion makes it one.
bool PhysicsWorld::driveTowards(b2Body& b2, Vec2 p, float r, float dt) {
    Vec2 from = fromB2(b2.GetPosition());
    float turn = wrapDegrees(r - b2.GetAngle() * kRadiansToDegrees);
    if (!(distance(p, from) <= kLongestDrive) || !(std::fabs(turn) <= kWidestTurn)) {
        b2.SetTransform(toB2(p), detail::toB2Radians(r));
        return false;
    }
    b2.SetLinearVelocity(toB2((p - from) / dt));
    b2.SetAngularVelocity(turn * kDegreesToRadians / dt);
    return true;
}

// Static and kinematic bodies whose node code has moved since we last looked.
void PhysicsWorld::followNodes(float dt) {
    for (detail::Follow& f : statics_) {
        Vec2 p = f.node->position().xy();
        float r = f.node->rotation();
        if (p == f.seenPosition && r == f.seenRotation) continue;
        f.b2->SetTransform(toB2(p), detail::toB2Radians(r));
        f.seenPosition = p;
        f.seenRotation = r;
    }
    // A kinematic body is given the velocity that takes it there in one step, so it pushes
    // what is in the way instead of jumping into it.
    for (detail::Follow& f : kinematics_) {
        Vec2 p = f.node->position().xy();
        float r = f.node->rotation();
        if (p == f.seenPosition && r == f.seenRotation) continue;
        f.seenPosition = p;
        f.seenRotation = r;
        if (!driveTowards(*f.b2, p, r, dt)) continue;
        if (!f.body->driven_) {
            f.body->driven_ = true;
            driven_.push_back(f.body);
        }
    }
}

// Before the step, in one pass over the dynamic bodies:
// - one whose node code has moved since the last step (an oscillator on a glass that the
//   level made dynamic) is driven there like a kinematic one: set in place, it would jump
//   into the water, or, asleep, leave its colliders behind while its picture moves on;
// - one with a top speed starts the step within it.
void PhysicsWorld::prepareDynamics(float dt) {
    for (detail::Motion& m : motions_) {
        Vec2 p = m.node->position().xy();
        float r = m.node->rotation();
        if (p != m.shown || r != m.shownDegrees) {
            if (!driveTowards(*m.b2, p, r, dt)) {
                teleport(*m.body, fromB2(m.b2->GetPosition()),
                         m.b2->GetAngle() * kRadiansToDegrees);
            } else {
                m.b2->SetAwake(true);
                m.settled = false;
                detail::noteShown(m);
            }
        }
        float top = m.body->maxSpeed_ * detail::kLengthScale;
        if (top <= 0 || !m.b2->IsAwake()) continue;
        b2Vec2 v = m.b2->GetLinearVelocity();
        float speed = v.Length();
        if (speed > top) m.b2->SetLinearVelocity((top / speed) * v);
    }
}

// Box2D's continuous collision looks, each step, at every touch between a moving body and
// a still one; with many drops in a glass that was four tenths of the step. A body with a
// top speed does without: the top speed is its guard, chosen so that a step cannot carry
// it from touching the thinnest piece it meets to beyond that piece's middle, where the
// contact would push it out the far side (the shipped drop and the stroke:
// tests/game/level/water_glass_test.cpp). Such a body can still be carried faster by a
// kinematic body pushing it; Box2D then looks in that step. Bodies without a top speed
// (strokes, crates) keep it whenever they move more than the overlap Box2D allows in a
// step: the levels were laid out with it (a stroke falling onto two posts by its tips
// settles where it lands), and there are few of them. All in Box2D's lengths.
void PhysicsWorld::chooseContinuous(float dt) {
    const float moving = b2_linearSlop / dt;
    float guarded = std::numeric_limits<float>::infinity();  // the lowest top speed
    bool needed = false;
    for (const detail::Motion& m : motions_) {
        const Body& b = *m.body;
        if (b.maxSpeed_ > 0) {
            guarded = std::min(guarded, b.maxSpeed_ * detail::kLengthScale);  // even asleep
            continue;
        }
        if (needed || !m.b2->IsAwake()) continue;
        float sweep =
            m.b2->GetLinearVelocity().Length() + std::fabs(m.b2->GetAngularVelocity()) * b.reach_;
        needed = sweep > moving;
    }
    for (const detail::Follow& f : kinematics_) {
        float push = f.b2->GetLinearVelocity().Length() +
                     std::fabs(f.b2->GetAngularVelocity()) * f.body->reach_;
        needed = needed || push >= guarded;
    }
    if (needed != continuous_) {
        continuous_ = needed;
        world_->SetContinuousPhysics(needed);
    }
}

void PhysicsWorld::syncMotions() {
    for (detail::Motion& m : motions_) {
        bool awake = m.b2->IsAwake();
        if (!awake && m.settled) continue;
        m.previous = m.current;
        m.previousAngle = m.currentAngle;
        m.current = fromB2(m.b2->GetPosition());
        m.currentAngle = m.b2->GetAngle();
        if (!awake) {
            // Fell asleep: nothing left to blend.
            m.previous = m.current;
            m.previousAngle = m.currentAngle;
        }
        m.settled = !awake;
        detail::writePose(*m.node, m.current, m.currentAngle * kRadiansToDegrees);
        detail::noteShown(m);
    }
}

void PhysicsWorld::syncKinematics() {
    for (detail::Follow& f : kinematics_) {
        Body& b = *f.body;
        bool moving = b.driven_ || b.velocity_ != Vec2{} || b.angularVelocity_ != 0;
        if (b.driven_) {
            b.driven_ = false;
            f.b2->SetLinearVelocity(toB2(b.velocity_));
            f.b2->SetAngularVelocity(detail::toB2Radians(b.angularVelocity_));
        }
        if (!moving) continue;
        detail::writePose(*f.node, fromB2(f.b2->GetPosition()),
                          f.b2->GetAngle() * kRadiansToDegrees);
        // Read back: through a parent the node may round what we wrote.
        f.seenPosition = f.node->position().xy();
        f.seenRotation = f.node->rotation();
    }
    driven_.clear();
}

void PhysicsWorld::onLateFrame(World& world) {
    if (interpolating_ == 0) return;
    float alpha = static_cast<float>(world.time().stepFraction);
    for (detail::Motion& m : motions_) {
        if (!m.interpolate || m.settled) continue;
        Vec2 p = m.previous + (m.current - m.previous) * alpha;
        float a = m.previousAngle + (m.currentAngle - m.previousAngle) * alpha;
        detail::writePose(*m.node, p, a * kRadiansToDegrees);
        detail::noteShown(m);
    }
}

// --- contact events ----------------------------------------------------------------------

void PhysicsWorld::deliver() {
    if (delivering_ || stepping_) return;
    auto& queue = tracker_->queue();
    if (queue.empty() && idleListeners_.empty()) return;
    delivering_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{delivering_};
    // Handlers may add events (by switching things off); they go out in this same loop.
    for (size_t i = 0; i < queue.size(); ++i) {
        ContactEvent e = queue[i];
        dispatch(e);
    }
    queue.clear();
    for (const Node* n : idleListeners_) {
        auto it = listeners_.find(n);
        if (it != listeners_.end() && it->second->users == 0) listeners_.erase(it);
    }
    idleListeners_.clear();
}

namespace {

void deliverSide(const ContactEvent& e, Collider& self, detail::NodeListeners* listeners,
                 Collider& other, Vec2 normal) {
    if (!listeners) return;
    Node& node = listeners->node();
    if (node.isDestroyed()) return;
    const auto& entries = listeners->current();
    for (size_t k = 0; k < entries.size(); ++k) {
        if (node.isDestroyed()) return;
        detail::ListenerEntry entry = entries[k];
        if (entry.component->isDestroyed()) continue;
        if (e.trigger) {
            switch (e.kind) {
                case ContactEvent::Kind::Begin:
                    entry.listener->onTriggerBegin(other);
                    break;
                case ContactEvent::Kind::Stay:
                    if (entry.stay) entry.stay->onTriggerStay(other);
                    break;
                case ContactEvent::Kind::End:
                    entry.listener->onTriggerEnd(other);
                    break;
            }
        } else {
            Contact contact{self, other, e.point, normal};
            switch (e.kind) {
                case ContactEvent::Kind::Begin:
                    entry.listener->onContactBegin(contact);
                    break;
                case ContactEvent::Kind::Stay:
                    if (entry.stay) entry.stay->onContactStay(contact);
                    break;
                case ContactEvent::Kind::End:
                    entry.listener->onContactEnd(contact);
                    break;
            }
        }
    }
}

}  // namespace

void PhysicsWorld::dispatch(const ContactEvent& e) {
    deliverSide(e, *e.a, e.listenersA, *e.b, e.normal);
    deliverSide(e, *e.b, e.listenersB, *e.a, -e.normal);
}

}  // namespace engine::physics
