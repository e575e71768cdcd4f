/*
 * Counts the touching pieces between two colliders, queuing a Begin when the count leaves zero and
 * an End when it returns there. Pairs lie densely in pairs_ while index_ maps two colliders to
 * their position, so both have to change together. beginStep must set the step number before Box2D
 * runs, because queueStays uses it afterwards to tell fresh pairs from older ones.
 */
#include "engine/physics/detail/contact_tracker.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/collider.h"
#include "engine/physics/detail/b2_convert.h"
#include "engine/physics/detail/fixture_owner.h"
#include "engine/physics/detail/node_listeners.h"

namespace engine::physics::detail {
namespace {

// Contact point and normal of a touching solid contact, the normal turned to point from
// `from` towards the other collider.
void capture(b2Contact* contact, const Collider* from, Vec2& point, Vec2& normal) {
    // Box2D fills in no world manifold when there are no points, so reading one would give
    // garbage.
    int count = contact->GetManifold()->pointCount;
    if (count == 0) {
        point = normal = {};
        return;
    }
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Vec2 p = count > 1 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
    point = fromB2(p);
    normal = fromB2Direction(wm.normal);
    // Box2D's normal runs from fixture A to fixture B, and another contact of the same pair may
    // list the colliders the other way round.
    if (colliderOf(contact->GetFixtureA()) != from) normal = -normal;
}

}  // namespace

void ContactTracker::BeginContact(b2Contact* contact) {
    Collider* x = colliderOf(contact->GetFixtureA());
    Collider* y = colliderOf(contact->GetFixtureB());
    uint32_t at = index_.find(x, y);
    if (at != PairIndex::kNone) {
        Pair& p = pairs_[at];
        ++p.touching;
        // The stored contact may have ended while others went on, so a new one takes its place.
        if (!p.contact) p.contact = contact;
        return;
    }
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    index_.insert(x, y, static_cast<uint32_t>(pairs_.size()));
    pairs_.push_back({x, y, contact, 1, step_, trigger});
    ContactEvent e{ContactEvent::Kind::Begin, trigger, x, y, x->listeners_, y->listeners_, {}, {}};
    if (!trigger) capture(contact, x, e.point, e.normal);
    queue_.push_back(e);
}

void ContactTracker::EndContact(b2Contact* contact) {
    Collider* x = colliderOf(contact->GetFixtureA());
    Collider* y = colliderOf(contact->GetFixtureB());
    uint32_t at = index_.find(x, y);
    if (at == PairIndex::kNone) return;
    Pair& p = pairs_[at];
    if (--p.touching > 0) {
        // Box2D may free this contact after the callback, so the pointer must go. With three
        // touching pieces, losing one leaves a count of two and queues nothing.
        if (p.contact == contact) p.contact = nullptr;
        return;
    }
    // p refers into pairs_, so the event must be built before removePair overwrites or drops that
    // entry.
    queue_.push_back(
        {ContactEvent::Kind::End, p.trigger, p.a, p.b, p.a->listeners_, p.b->listeners_, {}, {}});
    removePair(at);
}

void ContactTracker::removePair(uint32_t index) {
    index_.erase(pairs_[index].a, pairs_[index].b);
    uint32_t last = static_cast<uint32_t>(pairs_.size() - 1);
    // The last pair fills the gap: removing position 1 of five moves the pair at 4 there, and
    // index_ must follow.
    if (index != last) {
        pairs_[index] = pairs_[last];
        index_.assign(pairs_[index].a, pairs_[index].b, index);
    }
    pairs_.pop_back();
}

b2Contact* ContactTracker::findTouching(const Pair& pair) const {
    // Walk from a moving body: a static one lists every contact with the level.
    b2Body* body = pair.a->carrier_;
    if (body->GetType() == b2_staticBody) body = pair.b->carrier_;
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        b2Contact* c = edge->contact;
        if (!c->IsTouching()) continue;
        Collider* x = colliderOf(c->GetFixtureA());
        Collider* y = colliderOf(c->GetFixtureB());
        if ((x == pair.a && y == pair.b) || (x == pair.b && y == pair.a)) return c;
    }
    return nullptr;
}

void ContactTracker::queueStays() {
    for (Pair& p : pairs_) {
        // A pair that began in this step already has its Begin.
        if (p.since == step_) continue;
        NodeListeners* la = p.a->listeners_;
        NodeListeners* lb = p.b->listeners_;
        if (!(la && la->wantsStay()) && !(lb && lb->wantsStay())) continue;
        ContactEvent e{ContactEvent::Kind::Stay, p.trigger, p.a, p.b, la, lb, {}, {}};
        if (!p.trigger) {
            // A contact found here is kept, so the search is not repeated until that contact ends.
            if (!p.contact) p.contact = findTouching(p);
            if (p.contact) capture(p.contact, p.a, e.point, e.normal);
        }
        queue_.push_back(e);
    }
}

// Matches either side by address alone and leaves the pairs and their counts as they are.
void ContactTracker::forget(const Collider* collider) {
    std::erase_if(queue_,
                  [collider](const ContactEvent& e) { return e.a == collider || e.b == collider; });
}

}  // namespace engine::physics::detail
