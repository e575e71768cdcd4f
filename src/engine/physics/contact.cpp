/*
 * Resolves a contact's other node and body through its collider, and counts destroyed listeners
 * while the counter exists.
 */
#include "engine/physics/contact.h"

#include "engine/physics/collider.h"

namespace engine::physics {

ContactListener::~ContactListener() {
    if (auto count = departures_.lock()) ++*count;
}

Node& Contact::otherNode() const {
    return other.node();
}

Body* Contact::otherBody() const {
    return other.body();
}

}  // namespace engine::physics
