#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/frame_time.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"

namespace engine {

class Logger;
class Clock;
class Random;
class Resources;

// The machine-level services every part of a running game may reach.
struct Services {
    Logger& log;
    const Clock& clock;
    Random& random;
    Resources& resources;
};

// Engine subsystems (physics, drawing, audio) that take part in the frame.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void onFrameBegin(World&) {}  // before anything else of the frame (input)
    virtual void onStep(World&) {}        // after the components' fixed step
    virtual void onLateFrame(World&) {}   // after the components' frame and the routines
    virtual void onSceneUnloaded(World&) {}
};

// Holds the scene (and the objects kept across scenes), runs the frame and owns the
// routine scheduler.
class World {
  public:
    World(Services services, const ComponentRegistry& registry);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Logger& log() const { return services_.log; }
    const Clock& clock() const { return services_.clock; }
    Random& random() const { return services_.random; }
    Resources& resources() const { return services_.resources; }
    const ComponentRegistry& registry() const { return registry_; }
    const FrameTime& time() const { return time_; }
    void setTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    // Frames per second the app's window loop aims for.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }
    Scheduler& scheduler() { return scheduler_; }

    // Objects.
    Node* createNode(std::string name, Node* parent = nullptr);
    std::vector<Node*> roots() const;
    // "Canvas/Panel/Title" from the roots; nullptr when absent.
    Node* find(std::string_view path) const;
    // By tag, in tree order, leaving out switched-off and destroyed objects (and what lies
    // below them). Answered from the world's list of nodes by tag: a tag nobody carries
    // costs nothing, and the tree is only walked to put several finds in order.
    Node* findWithTag(std::string_view tag) const;
    std::vector<Node*> findAllWithTag(std::string_view tag) const;
    // The same nodes as findAllWithTag, appended to `out` in no particular order, without
    // walking the tree or allocating once `out` has grown: for lookups made every frame.
    void collectWithTag(std::string_view tag, std::vector<Node*>& out) const;
    // Keeps a root object (a child is moved to the root first) alive across scene loads.
    void keepAcrossLoads(Node* node);

    // Components of a kind that a system goes over every frame (drawables, cameras) keep
    // themselves in the list of their kind while they are enabled, so that nobody walks
    // the tree to find them. The list lives as long as the world; entries in the order
    // they were enabled in, apart from removals.
    std::vector<Component*>& enabledList(std::string_view kind);
    const std::vector<Component*>& enabledList(std::string_view kind) const {
        return const_cast<World*>(this)->enabledList(kind);
    }

    // The frame: fixed steps for the time that has built up, then the frame itself,
    // then deferred destruction, a requested scene load and the frame-end hooks.
    void frame(double unscaledDelta);
    void addSystem(WorldSystem* system) { systems_.push_back(system); }
    void removeSystem(WorldSystem* system);
    // The first added system of that type, or nullptr.
    template <typename T>
    T* findSystem() const {
        for (WorldSystem* s : systems_) {
            if (auto* t = dynamic_cast<T*>(s)) return t;
        }
        return nullptr;
    }
    // Run at the end of every frame and right before a scene is unloaded.
    uint64_t addFrameEndHook(std::function<void()> hook) {
        frameEndHooks_.emplace_back(++nextHookId_, std::move(hook));
        return nextHookId_;
    }
    void removeFrameEndHook(uint64_t id) {
        std::erase_if(frameEndHooks_, [id](const auto& h) { return h.first == id; });
    }

    // Scenes: data files "Scenes/<name>.json", build order from "Scenes/build.json".
    // The load happens at the end of the current frame. False (with a log line) when the
    // scene is unknown.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Loads at once (from inside a frame it falls back to the end of the frame).
    bool loadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    // A scene load has been asked for and happens at the end of this frame.
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    // How many scenes have been built so far (a reload of the same scene counts).
    uint64_t sceneLoads() const { return sceneLoads_; }
    // Scaled seconds since the current scene was loaded.
    double timeSinceSceneLoad() const { return time_.time - sceneStartTime_; }
    int sceneBuildIndex() const;
    const std::vector<std::string>& buildOrder() const;
    int buildIndexOf(std::string_view name) const;

    // Copies an object template ("Prefabs/Thing") into the scene; nullptr when missing.
    Node* instantiate(std::string_view templatePath, Node* parent = nullptr);
    // Builds nodes from data already in memory; `source` names it in messages.
    Node* instantiate(const nlohmann::json& data, Node* parent, std::string_view source);

    // Attaches a registered component by name; nullptr (with a log line) when unknown.
    Component* addComponent(Node& node, std::string_view typeName);

    // Destroys everything now (each component gets its disable/destroy hooks).
    void clear();

  private:
    friend class Node;
    friend class Component;
    friend class SceneBuilder;

    class Batch;
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    bool batching() const { return batchDepth_ > 0; }

    void onAttached(Component* component);
    void bringToLife(Component* component);
    void scheduleDestroy(Node* node);
    void scheduleDestroy(Component* component);
    void flushDestroyed();
    void destroyNow(Node* node);
    void retire(Component* component);
    void runStarts();
    template <typename Call>
    void forEachLive(Call call);
    std::unique_ptr<Node> detach(Node* node);
    void adopt(std::unique_ptr<Node> node, Node* parent, std::optional<size_t> index = {});
    bool buildScene(std::string_view name);
    void unloadScene();
    void runFrameEndHooks();
    // Called by a node when it is made, destroyed or retagged.
    void indexTag(Node* node);
    void unindexTag(Node* node);
    std::span<Node* const> taggedNodes(std::string_view tag) const;

    Services services_;
    const ComponentRegistry& registry_;
    FrameTime time_;
    double accumulator_ = 0;
    Scheduler scheduler_;
    // Before the roots: the components going at the world's end still find their lists.
    std::map<std::string, std::vector<Component*>, std::less<>> enabledLists_;
    // Every node by its tag, switched off or not; a node knows its place in its list.
    // Before the roots, for the same reason.
    std::map<std::string, std::vector<Node*>, std::less<>> tagIndex_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingCreate_;
    std::vector<NodeRef> destroyNodes_;
    std::vector<Component*> destroyComponents_;
    std::vector<WorldSystem*> systems_;
    std::vector<std::pair<uint64_t, std::function<void()>>> frameEndHooks_;
    uint64_t nextHookId_ = 0;
    int batchDepth_ = 0;
    bool inFrame_ = false;
    int targetFrameRate_ = 60;
    double sceneStartTime_ = 0;
    uint64_t sceneLoads_ = 0;
    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    mutable std::optional<std::vector<std::string>> buildOrder_;
};

}  // namespace engine
