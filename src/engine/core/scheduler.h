#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/frame_time.h"
#include "engine/core/routine.h"

namespace engine {

class Logger;

// Runs routines and delayed calls against the world's frame clock. Everything it
// holds is tagged with the object (and component) that owns it, so that it can be
// dropped when that owner goes away.
class Scheduler {
  public:
    Scheduler(const FrameTime& time, Logger& log) : time_(time), log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle start(Routine routine, const void* ownerNode, const void* ownerComponent);
    void stop(uint64_t id);
    void stopOwnedBy(const void* owner);  // node or component
    bool running(uint64_t id) const { return routines_.count(id) != 0; }
    size_t routineCount() const { return routines_.size(); }

    uint64_t callAfter(double seconds, std::function<void()> action, const void* ownerNode,
                       const void* ownerComponent, bool unscaled = false);
    void cancelCall(uint64_t id);
    void cancelCallsOwnedBy(const void* owner);
    size_t pendingCalls() const { return calls_.size(); }

    // Resume points, called by the world.
    void afterStep();
    void afterFrame();

    // Used by the awaitables.
    void suspend(Routine::promise_type& promise, RoutineWait::Kind kind, double amount,
                 std::function<bool()> condition);
    uint64_t startChild(Routine::Handle child, Routine::promise_type& parent);
    void waitFor(Routine::promise_type& parent, uint64_t child);

  private:
    struct Entry {
        Routine::Handle handle;
        const void* ownerNode = nullptr;
        const void* ownerComponent = nullptr;
        uint64_t parent = 0;
        bool runningNow = false;
        bool stopped = false;
    };
    struct Call {
        uint64_t id;
        double due;
        uint64_t frame;
        bool unscaled;
        const void* ownerNode;
        const void* ownerComponent;
        std::function<void()> action;
    };

    uint64_t launch(Routine::Handle handle, const void* ownerNode, const void* ownerComponent,
                    uint64_t parent);
    void resume(uint64_t id);
    void finish(uint64_t id);
    bool ready(const RoutineWait& wait) const;
    template <typename Pick>
    void resumeWhere(Pick pick);

    const FrameTime& time_;
    Logger& log_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Entry> routines_;  // ordered by start, so resumption order is fixed
    std::vector<Call> calls_;
};

}  // namespace engine
