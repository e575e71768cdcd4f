/*
 * Keeps a tree of nodes and drives their components through frames, fixed steps and scene changes.
 * A component enters through onAttached, is created and enabled by bringToLife (held back while a
 * batch is open), started by runStarts, and leaves through retire. Destroying only marks and
 * queues; flushDestroyed does the freeing, which lets the frame loops work on raw component
 * pointers. Scene loads pass through pendingScene_: loadScene records a name, and frame or
 * loadSceneNow unloads the old scene and builds the new one.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/scene_builder.h"
#include "engine/platform/log.h"
#include "engine/resources/resources.h"

namespace engine {

// Holds lifecycle hooks back while a tree is being built, so that every object of a
// scene or template exists before the first hook runs and can be found from it.
class World::Batch {
  public:
    explicit Batch(World& world) : world_(world) { world_.beginBatch(); }
    ~Batch() { world_.endBatch(); }

  private:
    World& world_;
};

World::World(Services services, const ComponentRegistry& registry)
    : services_(services), registry_(registry), scheduler_(time_, services.log) {}

World::~World() {
    // Done before the members go, so the disable and destroy hooks can still use the scheduler and
    // the lists.
    clear();
}

void World::clear() {
    for (auto& root : roots_) root->markDestroyed();
    for (auto& root : roots_) destroyNodes_.push_back(root->ref());
    flushDestroyed();
    // Comes after the flush so that a load requested by a destroy hook is dropped as well.
    pendingScene_.reset();
}

Node* World::createNode(std::string name, Node* parent) {
    auto node = std::unique_ptr<Node>(new Node(*this, std::move(name)));
    Node* raw = node.get();
    adopt(std::move(node), parent);
    return raw;
}

void World::adopt(std::unique_ptr<Node> node, Node* parent, std::optional<size_t> index) {
    node->parent_ = parent;
    auto& list = parent ? parent->children_ : roots_;
    // An index past the end appends: 9 in a list of 3 becomes 3.
    size_t at = index ? std::min(*index, list.size()) : list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
}

// Expects the node to be in its parent's list, or among the roots when it has no parent. The
// caller receives ownership, and the emptied slot is erased so that loops over the list meet no
// null.
std::unique_ptr<Node> World::detach(Node* node) {
    auto& list = node->parent_ ? node->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [node](auto& p) { return p.get() == node; });
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    node->parent_ = nullptr;
    return owned;
}

std::vector<Node*> World::roots() const {
    std::vector<Node*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

Node* World::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->isDestroyed() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so one that lacks the rest of the path does not end the search.
        // For "Canvas/Panel" the root is matched on "Canvas" and asked for "Panel".
        if (Node* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
// Visits parents before children, in list order. The stack is filled in reverse so that the first
// sibling is popped first: A with children B and C gives A, B, C. A node that is off or destroyed
// hides its whole subtree, and a false from visit ends the walk.
template <typename Visit>
void walk(const std::vector<std::unique_ptr<Node>>& roots, Visit visit) {
    std::vector<Node*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->isDestroyed() || !n->activeSelf()) continue;
        if (!visit(n)) return;
        auto children = n->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
}

// What the walk above reaches: nothing switched off or destroyed on the way up.
bool reachable(const Node* n) {
    for (; n; n = n->parent()) {
        if (n->isDestroyed() || !n->activeSelf()) return false;
    }
    return true;
}
}  // namespace

// The span looks straight into the index, so it holds only until a node is added to or removed
// from that tag's list.
std::span<Node* const> World::taggedNodes(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return {};
    return it->second;
}

void World::collectWithTag(std::string_view tag, std::vector<Node*>& out) const {
    for (Node* n : taggedNodes(tag)) {
        if (reachable(n)) out.push_back(n);
    }
}

Node* World::findWithTag(std::string_view tag) const {
    Node* only = nullptr;
    for (Node* n : taggedNodes(tag)) {
        if (!reachable(n)) continue;
        // A single reachable node is answered without a walk. A second one forces it, because the
        // index does not keep tree order.
        if (only) {
            only = nullptr;
            // Several: the first in tree order is wanted.
            walk(roots_, [&](Node* m) {
                if (m->tag() != tag) return true;
                only = m;
                return false;
            });
            return only;
        }
        only = n;
    }
    return only;
}

std::vector<Node*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    collectWithTag(tag, out);
    if (out.size() < 2) return out;
    // Put them in tree order, stopping once the last of them has been passed.
    size_t count = out.size();
    out.clear();
    walk(roots_, [&](Node* n) {
        if (n->tag() == tag) out.push_back(n);
        return out.size() < count;
    });
    return out;
}

void World::indexTag(Node* node) {
    auto it = tagIndex_.find(node->tag_);
    if (it == tagIndex_.end()) it = tagIndex_.emplace(node->tag_, std::vector<Node*>{}).first;
    node->tagSlot_ = it->second.size();
    it->second.push_back(node);
}

// Finds the list by the node's current tag_, so it has to run before a retag changes it.
void World::unindexTag(Node* node) {
    auto it = tagIndex_.find(node->tag_);
    if (it == tagIndex_.end()) return;
    std::vector<Node*>& list = it->second;
    size_t slot = node->tagSlot_;
    if (slot >= list.size() || list[slot] != node) return;
    // Fills the gap with the last entry, which takes constant time but gives up order: removing A
    // from [A, B, C] leaves [C, B], with C's slot now 0.
    list[slot] = list.back();
    list[slot]->tagSlot_ = slot;
    list.pop_back();
}

std::vector<Component*>& World::enabledList(std::string_view kind) {
    auto it = enabledLists_.find(kind);
    if (it == enabledLists_.end())
        it = enabledLists_.emplace(std::string(kind), std::vector<Component*>{}).first;
    // Map entries stay put when other kinds are added, so a caller may hold on to this reference.
    return it->second;
}

void World::keepAcrossLoads(Node* node) {
    if (!node) return;
    // unloadScene checks the flag on roots only; a child left in place would go with its root.
    if (node->parent()) node->setParent(nullptr, true);
    node->keepAcrossLoads_ = true;
}

void World::removeSystem(WorldSystem* system) {
    std::erase(systems_, system);
}

// --- lifecycle ---------------------------------------------------------------------------

void World::onAttached(Component* component) {
    components_.push_back(component);
    if (batching()) {
        pendingCreate_.push_back(component);
    } else if (component->node().activeInHierarchy()) {
        bringToLife(component);
    }
}

void World::endBatch() {
    if (--batchDepth_ > 0) return;
    // Emptied before the first hook runs: a hook may open a batch of its own, which queues into
    // this list and ends with its own pass over it.
    auto pending = std::move(pendingCreate_);
    pendingCreate_.clear();
    for (Component* c : pending) {
        // Hooks of earlier components may have destroyed or switched off this one.
        if (!c->destroyPending_ && c->node().activeInHierarchy()) bringToLife(c);
    }
}

void World::bringToLife(Component* c) {
    // A switch-on during building must not run hooks early; endBatch comes back for whatever is
    // queued.
    if (batching() &&
        std::find(pendingCreate_.begin(), pendingCreate_.end(), c) != pendingCreate_.end()) {
        return;
    }
    if (!c->created_) {
        // Set before the call so that re-entry from the hook cannot create the component twice.
        c->created_ = true;
        c->onCreate();
    }
    // Checked after onCreate, which may itself disable or destroy the component. A disabled
    // component is still created, just not enabled.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyPending_ && c->node().activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
}

void World::scheduleDestroy(Node* node) {
    node->markDestroyed();
    // Queued as a reference, not a pointer, so that flushDestroyed can tell when the node has
    // already been freed.
    destroyNodes_.push_back(node->ref());
}

void World::scheduleDestroy(Component* component) {
    component->destroyPending_ = true;
    destroyComponents_.push_back(component);
}

// Undoes only what was done: onDisable needs an earlier onEnable, onDestroy an earlier onCreate.
// The scheduler is cleared after the hooks to catch routines and calls they started. Freeing is
// left to the caller.
void World::retire(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
    if (c->created_) c->onDestroy();
    scheduler_.stopOwnedBy(c);
    scheduler_.cancelCallsOwnedBy(c);
    std::erase(components_, c);
    std::erase(pendingCreate_, c);
}

void World::destroyNow(Node* node) {
    // Children first is what a child expects: its parent is still there in its hooks.
    std::vector<Node*> order;
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        for (auto& c : n->children_) stack.push_back(c.get());
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node* n = *it;
        // Counts by index because a hook may attach another component and reallocate the vector.
        for (size_t i = 0; i < n->components_.size(); ++i) {
            Component* c = n->components_[i].get();
            c->destroyPending_ = true;
            retire(c);
        }
        scheduler_.stopOwnedBy(n);
        scheduler_.cancelCallsOwnedBy(n);
    }
    // Memory is released only after every hook in the subtree has run.
    std::unique_ptr<Node> owned = detach(node);
    owned.reset();
}

void World::flushDestroyed() {
    // Hooks may destroy more; keep going until nothing is left.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        // Taken out first, so hooks queue into a fresh list that the outer loop picks up.
        // Components precede nodes because freeing a node would leave their raw pointers dangling.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : components) {
            Node& node = c->node();
            retire(c);
            auto& list = node.components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto nodes = std::move(destroyNodes_);
        destroyNodes_.clear();
        for (auto& ref : nodes) {
            Node* n = ref.get();
            if (!n) continue;
            // Only the top of a destroyed subtree is taken out; its children go with it.
            if (n->parent_ && n->parent_->destroyPending_) continue;
            destroyNow(n);
        }
    }
}

template <typename Call>
void World::forEachLive(Call call) {
    // Components are only freed at the end of the frame, so the snapshot stays valid.
    auto snapshot = components_;
    for (Component* c : snapshot) {
        // Tested just before each call, since an earlier component may have switched this one off.
        // Components not yet started wait for runStarts in a later frame.
        if (!c->started_ || c->destroyPending_ || !c->enabled_ || !c->enabledCalled_) continue;
        call(c);
    }
}

void World::runStarts() {
    auto snapshot = components_;
    for (Component* c : snapshot) {
        if (c->started_ || !c->created_ || c->destroyPending_ || !c->enabled_ ||
            !c->enabledCalled_) {
            continue;
        }
        c->started_ = true;
        c->onStart();
    }
}

void World::frame(double unscaledDelta) {
    inFrame_ = true;
    // The upper limit also bounds the catch-up steps after a long stall.
    double real = std::clamp(unscaledDelta, 0.0, FrameTime::kMaxFrame);
    ++time_.frameCount;
    time_.unscaledDelta = real;
    time_.delta = real * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.delta;

    for (auto* s : std::vector(systems_)) s->onFrameBegin(*this);
    runStarts();

    accumulator_ += time_.delta;
    // With a fixedDelta of 0.02 and 0.05 built up, two steps run and 0.01 remains, a stepFraction
    // of 0.5. The tolerance keeps a rounding error from putting off a step that is due.
    while (accumulator_ + 1e-9 >= time_.fixedDelta) {
        accumulator_ -= time_.fixedDelta;
        ++time_.stepCount;
        forEachLive([](Component* c) { c->onStep(); });
        for (auto* s : std::vector(systems_)) s->onStep(*this);
        scheduler_.afterStep();
    }

    time_.stepFraction = accumulator_ / time_.fixedDelta;

    forEachLive([](Component* c) { c->onFrame(); });
    scheduler_.afterFrame();
    for (auto* s : std::vector(systems_)) s->onLateFrame(*this);

    inFrame_ = false;
    flushDestroyed();
    if (pendingScene_) {
        // Hooks still see that a load is coming (and the old scene as it ends).
        runFrameEndHooks();
        // Read after the hooks, so a different scene requested by one of them wins. Clearing the
        // request before unloading keeps one made by a destroy hook for the next frame.
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        unloadScene();
        buildScene(name);
    }
    runFrameEndHooks();
}

void World::runFrameEndHooks() {
    auto hooks = frameEndHooks_;  // a hook may remove itself
    for (auto& [id, hook] : hooks) hook();
}

// --- scenes ------------------------------------------------------------------------------

const std::vector<std::string>& World::buildOrder() const {
    if (!buildOrder_) {
        // Filled in before reading, so a missing or malformed file leaves an empty order and is
        // not read again.
        buildOrder_.emplace();
        auto data = resources().loadJson("Scenes/build");
        if (data && data->is_array()) {
            for (auto& e : *data) {
                if (e.is_string()) buildOrder_->push_back(e.get<std::string>());
            }
        } else if (data) {
            log().error("Scenes/build.json must be an array of scene names");
        }
    }
    return *buildOrder_;
}

int World::buildIndexOf(std::string_view name) const {
    const auto& order = buildOrder();
    auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

int World::sceneBuildIndex() const {
    return buildIndexOf(sceneName_);
}

bool World::loadScene(std::string_view name) {
    if (auto bad = Resources::checkPath(name)) {
        log().error("cannot load scene \"" + std::string(name) + "\": " + *bad);
        return false;
    }
    if (!resources().exists("Scenes/" + std::string(name), {".json"})) {
        log().error("cannot load scene \"" + std::string(name) + "\": no file Scenes/" +
                    std::string(name) + ".json");
        return false;
    }
    // A later valid request replaces an earlier one; a rejected request leaves it standing.
    pendingScene_ = std::string(name);
    return true;
}

bool World::loadScene(int buildIndex) {
    const auto& order = buildOrder();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(order.size())) {
        log().error("cannot load scene at build index " + std::to_string(buildIndex) +
                    ": the build has " + std::to_string(order.size()) + " scenes");
        return false;
    }
    return loadScene(order[static_cast<size_t>(buildIndex)]);
}

bool World::loadSceneNow(std::string_view name) {
    if (!loadScene(name)) return false;
    // Inside the frame, objects of the old scene may still be on the call stack.
    if (inFrame_) return true;
    std::string target = std::move(*pendingScene_);
    pendingScene_.reset();
    runFrameEndHooks();
    unloadScene();
    return buildScene(target);
}

void World::unloadScene() {
    for (auto& root : roots_) {
        // Only marks and queues, so roots_ does not change under the loop.
        if (!root->keepAcrossLoads_) scheduleDestroy(root.get());
    }
    flushDestroyed();
    for (auto* s : std::vector(systems_)) s->onSceneUnloaded(*this);
}

bool World::buildScene(std::string_view name) {
    std::string path = "Scenes/" + std::string(name);
    // Set before the file is read, so hooks see the new name, and a failed build counts as a load
    // too.
    sceneName_ = std::string(name);
    sceneStartTime_ = time_.time;
    ++sceneLoads_;
    auto data = resources().loadJson(path);
    if (!data) return false;
    const nlohmann::json* objects = nullptr;
    if (data->is_object() && data->contains("objects")) objects = &(*data)["objects"];
    if (!objects || !objects->is_array()) {
        log().error(path + ".json: a scene needs an \"objects\" array");
        return false;
    }
    // Outlives the builder and the loop: hooks run as the function returns, once all objects
    // exist.
    Batch batch(*this);
    SceneBuilder builder(*this, path + ".json");
    for (auto& entry : *objects) builder.build(entry, nullptr);
    return true;
}

Node* World::instantiate(std::string_view templatePath, Node* parent) {
    auto data = resources().loadJson(templatePath);
    if (!data) return nullptr;
    return instantiate(*data, parent, templatePath);
}

Node* World::instantiate(const nlohmann::json& data, Node* parent, std::string_view source) {
    Batch batch(*this);
    SceneBuilder builder(*this, std::string(source));
    // Unless an outer batch is open, the hooks have run by the time the caller gets the node.
    return builder.build(data, parent);
}

Component* World::addComponent(Node& node, std::string_view typeName) {
    auto made = registry_.create(typeName);
    if (!made) {
        log().error("unknown component type \"" + std::string(typeName) + "\" for " + node.path());
        return nullptr;
    }
    return node.attach(std::move(made), std::string(typeName));
}

}  // namespace engine
