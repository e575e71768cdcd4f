/*
 * Caches which components on one node listen for contacts, and keeps the shared count of nodes
 * wanting stay events in step with that list. Callers go through current, which checks for
 * staleness first; the next look-up refills the vector it returned in place.
 */
#include "engine/physics/detail/node_listeners.h"

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/contact.h"

namespace engine::physics::detail {

NodeListeners::NodeListeners(Node& node, std::shared_ptr<uint64_t> departures, int& stayNodes)
    : node_(node), departures_(std::move(departures)), stayNodes_(stayNodes) {
    lookUp();
}

NodeListeners::~NodeListeners() {
    if (wantsStay_) --stayNodes_;
}

const std::vector<ListenerEntry>& NodeListeners::current() {
    if (frame_ != node_.world().time().frameCount || componentCount_ != node_.componentCount() ||
        departuresSeen_ != *departures_) {
        lookUp();
    }
    return entries_;
}

void NodeListeners::lookUp() {
    frame_ = node_.world().time().frameCount;
    componentCount_ = node_.componentCount();
    departuresSeen_ = *departures_;
    entries_.clear();
    // Most nodes have no listener; get() finds that without walking the children.
    if (node_.get<ContactListener>()) {
        for (ContactListener* l : node_.getAllInChildren<ContactListener>(true)) {
            auto* c = dynamic_cast<Component*>(l);
            // The walk also returns listeners on child nodes, which do not belong in this node's
            // list.
            if (!c || &c->node() != &node_) continue;
            entries_.push_back({c, l, dynamic_cast<ContactStayListener*>(l)});
            l->departures_ = departures_;
        }
    }
    bool stay = false;
    for (const auto& e : entries_) stay = stay || e.stay;
    // Only a change of state moves the shared count, so a second stay listener on the node adds
    // nothing.
    if (stay != wantsStay_) stayNodes_ += stay ? 1 : -1;
    wantsStay_ = stay;
}

}  // namespace engine::physics::detail
