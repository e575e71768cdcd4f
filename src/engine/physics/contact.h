#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace engine::physics {

class Body;
class Collider;

namespace detail {
class NodeListeners;
}

// What a listener learns about a touch between two solid colliders.
struct Contact {
    Collider& collider;  // the collider of the node that receives the event
    Collider& other;     // the one it touches
    Vec2 point;          // in the world; zero in end events
    Vec2 normal;         // unit, from `collider` towards `other`; zero in end events

    Node& otherNode() const;
    // nullptr when the other collider belongs to no Body (plain static geometry).
    Body* otherBody() const;
};

// Implemented by components that want to hear about the colliders on their node touching
// others. Events come after the physics step, never from inside the solver, so a handler
// may create, switch off or destroy anything (the world defers destruction to the end of
// the frame). Begin and end come once each per pair of colliders, however many pieces the
// colliders are made of. Listeners hear them even while switched off, and an end comes when
// a touching collider or body goes away, so counters stay right; a node destroyed during
// delivery hears nothing more.
class ContactListener {
  public:
    virtual ~ContactListener();

    virtual void onContactBegin(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onTriggerBegin(Collider& /*other*/) {}
    virtual void onTriggerEnd(Collider& /*other*/) {}

  protected:
    ContactListener() = default;
    ContactListener(const ContactListener&) = default;
    ContactListener& operator=(const ContactListener&) = default;

  private:
    friend class detail::NodeListeners;
    // The physics world caches who listens on a node; this tells it when one goes away.
    std::weak_ptr<uint64_t> departures_;
};

// Stay events cost a call per touching pair and step, so only listeners that derive from
// this one get them (a conveyor does, a splash sound does not). They come every step after
// the one a touch began in, for as long as it lasts.
class ContactStayListener : public ContactListener {
  public:
    virtual void onContactStay(const Contact&) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
};

}  // namespace engine::physics
