/*
 * Switches a component on and off, and forwards its routines, timed calls and destruction to the
 * world reached through its node. world(), time() and the scheduler calls follow node_ without a
 * check, so Node::attach must have run first.
 */
#include "engine/core/component.h"

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {

World& Component::world() const {
    return node_->world();
}

const FrameTime& Component::time() const {
    return node_->world().time();
}

void Component::configure(const nlohmann::json&) {}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && node_ && node_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || destroyPending_) return;
    if (enabled) {
        if (node_->activeInHierarchy()) world().bringToLife(this);
    } else if (enabledCalled_) {
        // Cleared before the hook, so that an onDisable which leads back to a disable path does
        // not run a second time.
        enabledCalled_ = false;
        onDisable();
    }
}

void Component::destroy() {
    if (destroyPending_ || !node_) return;
    world().scheduleDestroy(this);
}

// Node and component both go along as owners: Node::propagateActive stops routines by node,
// stopAllRoutines by component.
RoutineHandle Component::startRoutine(Routine routine) {
    return world().scheduler().start(std::move(routine), node_, this);
}

void Component::stopAllRoutines() {
    world().scheduler().stopOwnedBy(this);
}

uint64_t Component::callAfter(double seconds, std::function<void()> action) {
    return world().scheduler().callAfter(seconds, std::move(action), node_, this);
}

uint64_t Component::callAfterUnscaled(double seconds, std::function<void()> action) {
    return world().scheduler().callAfter(seconds, std::move(action), node_, this, true);
}

void Component::cancelCalls() {
    world().scheduler().cancelCallsOwnedBy(this);
}

}  // namespace engine
