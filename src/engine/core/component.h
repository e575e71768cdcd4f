#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/routine.h"

namespace engine {

class Node;
class World;
struct FrameTime;

// Behaviour attached to a node. The world calls the hooks in this order:
// onCreate (once, when the node is first active) → onEnable → onStart (once, before the
// first frame it takes part in) → onStep (each fixed physics step) and onFrame (each
// frame) → onDisable (when the node or the component is switched off) → onDestroy (at the
// end of the frame in which the node or component was destroyed).
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *node_; }
    World& world() const;
    const FrameTime& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an active node.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyPending_; }
    void destroy();

    // Fields from scene or template data; called before onCreate.
    virtual void configure(const nlohmann::json& data);
    // The registered type name, for messages.
    const std::string& typeName() const { return typeName_; }

    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();
    uint64_t callAfter(double seconds, std::function<void()> action);
    uint64_t callAfterUnscaled(double seconds, std::function<void()> action);
    void cancelCalls();

  protected:
    Component() = default;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onStep() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class Node;
    friend class World;

    Node* node_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool destroyPending_ = false;
};

}  // namespace engine
