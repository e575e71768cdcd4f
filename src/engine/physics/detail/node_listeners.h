#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Component;
class Node;
}  // namespace engine

namespace engine::physics {
class ContactListener;
class ContactStayListener;
}  // namespace engine::physics

namespace engine::physics::detail {

struct ListenerEntry {
    Component* component;
    ContactListener* listener;
    ContactStayListener* stay;  // nullptr unless it wants stay events
};

// The contact listeners on one node, shared by all colliders of that node. Finding them
// means a dynamic_cast per component, so the list is kept and looked up again only when it
// may have changed: a new frame, a different component count, or a listener destroyed
// anywhere (listeners report that themselves).
class NodeListeners {
  public:
    NodeListeners(Node& node, std::shared_ptr<uint64_t> departures, int& stayNodes);
    ~NodeListeners();
    NodeListeners(const NodeListeners&) = delete;
    NodeListeners& operator=(const NodeListeners&) = delete;

    Node& node() const { return node_; }
    const std::vector<ListenerEntry>& current();
    // As of the last look-up; decides whether stay events are collected for the node.
    bool wantsStay() const { return wantsStay_; }

    int users = 0;  // attached colliders of the node

  private:
    void lookUp();

    Node& node_;
    std::shared_ptr<uint64_t> departures_;
    int& stayNodes_;
    std::vector<ListenerEntry> entries_;
    uint64_t frame_ = ~uint64_t{0};
    uint64_t departuresSeen_ = ~uint64_t{0};
    size_t componentCount_ = ~size_t{0};
    bool wantsStay_ = false;
};

}  // namespace engine::physics::detail
