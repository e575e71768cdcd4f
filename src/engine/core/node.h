#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class World;
class Node;

// A weak reference to a node: empty once the node has been destroyed.
class NodeRef {
  public:
    NodeRef() = default;
    Node* get() const { return alive_.expired() ? nullptr : node_; }
    explicit operator bool() const { return get() != nullptr; }
    Node* operator->() const { return get(); }

  private:
    friend class Node;
    NodeRef(Node* node, std::weak_ptr<void> alive) : node_(node), alive_(std::move(alive)) {}
    Node* node_ = nullptr;
    std::weak_ptr<void> alive_;
};

// An object of the scene: name, tag, layer, active flag, a place in the tree, a 2D
// transform (with a z for draw depth) and components. Nodes are made and owned by the
// world; parents own their children.
class Node {
  public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    World& world() const { return *world_; }
    NodeRef ref() const { return NodeRef(const_cast<Node*>(this), alive_); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    // The world keeps nodes listed by tag, so a tag is changed through here only.
    void setTag(std::string tag);
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool isDestroyed() const { return destroyPending_; }
    // Marks this node and everything below it; removal happens at the end of the frame.
    void destroy();
    bool persistent() const;

    // Tree.
    Node* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t index) const { return children_.at(index).get(); }
    std::vector<Node*> children() const;
    Node* createChild(std::string name);
    void setParent(Node* parent, bool keepWorldTransform = true);
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isDescendantOf(const Node* ancestor) const;
    // "ConfirmButton/Text": a path of child names below this node; nullptr when absent.
    Node* find(std::string_view path) const;
    // The component T of the descendant at `path`; nullptr when either is missing.
    template <typename T>
    T* findComponent(std::string_view path) const {
        Node* n = find(path);
        return n ? n->get<T>() : nullptr;
    }
    std::string path() const;

    // Local transform (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    // World transform.
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;
    void setRotation(float degrees);
    Vec3 lossyScale() const;
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;

    // Components.
    template <typename T, typename... Args>
    T* add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component), {});
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component, std::string typeName);

    template <typename T>
    T* get() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = get<T>()) return t;
        for (auto& c : children_) {
            if (c->isDestroyed()) continue;
            if (auto* t = c->getInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* getInParent() const {
        for (const Node* n = this; n; n = n->parent_) {
            if (auto* t = n->get<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    Component* getByTypeName(std::string_view typeName) const;
    std::vector<Component*> allComponents() const;
    // Every live component registered under that name, in the order they were added.
    std::vector<Component*> allByTypeName(std::string_view typeName) const;
    size_t componentCount() const { return components_.size(); }

  private:
    friend class World;
    Node(World& world, std::string name);

    void propagateActive(bool wasActive);
    void markDestroyed();
    template <typename T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (isDestroyed() || (!includeInactive && !activeInHierarchy())) return;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        }
        for (auto& c : children_) c->collect<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    size_t tagSlot_ = 0;  // place in the world's list of nodes with this tag
    int layer_ = 0;
    bool active_ = true;
    bool destroyPending_ = false;
    bool keepAcrossLoads_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    std::shared_ptr<void> alive_ = std::make_shared<char>(0);
};

}  // namespace engine
