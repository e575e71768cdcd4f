/*
 * Implements the scene tree. A node stores only its local position, rotation and scale, so world
 * values are worked out on each call by walking up the parents. Changes of parent or sibling order
 * go through the world's detach followed by adopt. Whether a node is active depends on its
 * ancestors too, so setActive and setParent record the old state before the change and then let
 * propagateActive run the hooks.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    world_->indexTag(this);
}

Node::~Node() {
    world_->unindexTag(this);
}

void Node::setTag(std::string tag) {
    if (tag == tag_) return;
    // unindexTag is given just the node, so it has to run while tag_ still holds the old value.
    world_->unindexTag(this);
    tag_ = std::move(tag);
    world_->indexTag(this);
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->active_) return false;
    }
    return true;
}

// Only the root's flag counts; one set on a node with a parent has no effect here.
bool Node::persistent() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->keepAcrossLoads_;
}

void Node::setActive(bool active) {
    if (active_ == active) return;
    bool was = activeInHierarchy();
    active_ = active;
    propagateActive(was);
}

// Runs the enable/disable hooks below this node after its effective state changed.
void Node::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    // Collects the affected nodes before any hook runs. Children are pushed in reverse, so parents
    // come first and siblings keep their order: with children A and B, and A1 under A, the order
    // is this node, A, A1, B.
    std::vector<Node*> stack{this};
    std::vector<Node*> order;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // A child switched off on its own does not change with its parent.
        if (n != this && !n->active_) continue;
        order.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    for (Node* n : order) {
        if (!now) {
            world_->scheduler().stopOwnedBy(n);
        }
        // Hooks may add components; index instead of iterating.
        for (size_t i = 0; i < n->components_.size(); ++i) {
            Component* c = n->components_[i].get();
            if (c->destroyPending_) continue;
            if (now) {
                world_->bringToLife(c);
            } else if (c->enabledCalled_) {
                // Cleared first, so that a hook which leads back here does not get a second
                // onDisable.
                c->enabledCalled_ = false;
                c->onDisable();
            }
        }
    }
}

void Node::destroy() {
    if (destroyPending_) return;
    world_->scheduleDestroy(this);
}

// Flags the whole subtree at once, and find passes over flagged children from then on. The
// components' own flags are not touched here.
void Node::markDestroyed() {
    destroyPending_ = true;
    for (auto& c : children_) c->markDestroyed();
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

Node* Node::createChild(std::string name) {
    return world_->createNode(std::move(name), this);
}

bool Node::isDescendantOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == ancestor) return true;
    }
    return false;
}

void Node::setParent(Node* parent, bool keepWorldTransform) {
    // A move under itself or one of its own descendants would close a loop, and the walks up the
    // parents would never end.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(this))) return;
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = activeInHierarchy();

    world_->adopt(world_->detach(this), parent);

    if (keepWorldTransform) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so that axis takes the old world scale as its
        // local one.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Comes last, so that hooks see the new parent and the final transform.
    propagateActive(wasActive);
}

size_t Node::siblingIndex() const {
    if (!parent_) {
        auto roots = world_->roots();
        return static_cast<size_t>(std::find(roots.begin(), roots.end(), this) - roots.begin());
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i) {
        if (parent_->children_[i].get() == this) return i;
    }
    return 0;
}

// The parent stays the same, so the effective active state does too and no hooks need to run.
void Node::setSiblingIndex(size_t index) {
    Node* parent = parent_;
    world_->adopt(world_->detach(this), parent, index);
}

void Node::setAsLastSibling() {
    Node* parent = parent_;
    world_->adopt(world_->detach(this), parent);
}

// Empty parts are skipped, so "a//b" finds what "a/b" does, and an empty path gives this node. At
// each level the first matching child wins, active or not; a later child of the same name is not
// tried if the rest of the path fails.
Node* Node::find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : current->children_) {
            if (!c->destroyPending_ && c->name_ == part) {
                next = c.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

// The result begins with the root's name, while find matches from a node's children down, so drop
// that first part before giving it to the root's find.
std::string Node::path() const {
    std::string out = name_;
    for (const Node* n = parent_; n; n = n->parent_) out = n->name_ + "/" + out;
    return out;
}

// The local offset is scaled, then rotated by the parent. With the parent at (10, 0), turned 90
// degrees and scaled by 2, local (2, 0) becomes (4, 0), then (0, 4), and lands at (10, 4).
Vec3 Node::position() const {
    if (!parent_) return localPosition_;
    Vec3 ps = parent_->lossyScale();
    Vec2 scaled{localPosition_.x * ps.x, localPosition_.y * ps.y};
    Vec2 p = parent_->position().xy() + scaled.rotated(parent_->rotation());
    return {p, parent_->position().z + localPosition_.z * ps.z};
}

void Node::setPosition(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    Vec2 local = parent_->inverseTransformPoint(p.xy());
    Vec3 ps = parent_->lossyScale();
    float z = ps.z != 0 ? (p.z - parent_->position().z) / ps.z : p.z;
    localPosition_ = {local, z};
}

float Node::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Node::setRotation(float degrees) {
    localRotation_ = parent_ ? degrees - parent_->rotation() : degrees;
}

Vec3 Node::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 ps = parent_->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

Vec2 Node::transformPoint(Vec2 local) const {
    Vec3 s = lossyScale();
    return position().xy() + Vec2{local.x * s.x, local.y * s.y}.rotated(rotation());
}

// Undoes transformPoint in reverse order: translation, rotation, then scale. An axis with zero
// scale has no inverse, so its offset is passed on undivided.
Vec2 Node::inverseTransformPoint(Vec2 world) const {
    Vec3 s = lossyScale();
    Vec2 d = (world - position().xy()).rotated(-rotation());
    return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y};
}

Component* Node::attach(std::unique_ptr<Component> component, std::string typeName) {
    Component* raw = component.get();
    raw->node_ = this;
    raw->typeName_ = std::move(typeName);
    components_.push_back(std::move(component));
    // Called once node_ and typeName_ are set, so the world gets a component that already knows
    // its node. components_ keeps ownership; callers must not delete the returned pointer.
    world_->onAttached(raw);
    return raw;
}

Component* Node::getByTypeName(std::string_view typeName) const {
    for (auto& c : components_) {
        if (!c->isDestroyed() && c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

std::vector<Component*> Node::allComponents() const {
    std::vector<Component*> out;
    for (auto& c : components_) {
        if (!c->isDestroyed()) out.push_back(c.get());
    }
    return out;
}

std::vector<Component*> Node::allByTypeName(std::string_view typeName) const {
    std::vector<Component*> out;
    for (auto& c : components_) {
        if (!c->isDestroyed() && c->typeName() == typeName) out.push_back(c.get());
    }
    return out;
}

}  // namespace engine
