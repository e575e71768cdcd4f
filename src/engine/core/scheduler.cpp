/*
 * Runs coroutines and delayed calls from two resume points, afterStep and afterFrame. A started
 * coroutine is stored in routines_ and run to its first wait, which the awaitables record in its
 * promise; the resume points compare that record with the clock and resume what is due. When a
 * routine ends, finish destroys its frame and wakes those waiting on it. Routines may start or
 * stop others while they run, so entries are looked up by id again afterwards.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"

namespace engine {

// The parent still counts as running while startChild runs the child to its first wait. A child
// that ends in that run therefore does not resume it from finish; returning false lets it go on.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    Scheduler* scheduler = parent.promise().scheduler;
    childId = scheduler->startChild(child, parent.promise());
    child = {};
    if (!scheduler->running(childId)) return false;  // ended at once: carry on without a pause
    scheduler->waitFor(parent.promise(), childId);
    return true;
}

// Only an id is kept, so a handle may outlive its routine: running then gives false and stop does
// nothing.
bool RoutineHandle::running() const {
    return scheduler_ && scheduler_->running(id_);
}

void RoutineHandle::stop() {
    if (scheduler_) scheduler_->stop(id_);
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    return !scheduler || !scheduler->running(id);
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle parent) {
    scheduler->waitFor(parent.promise(), id);
    return true;
}

void Wait::Awaiter::await_suspend(Routine::Handle h) {
    h.promise().scheduler->suspend(h.promise(), kind, amount, std::move(condition));
}

Scheduler::~Scheduler() {
    for (auto& [id, entry] : routines_) entry.handle.destroy();
}

RoutineHandle Scheduler::start(Routine routine, const void* ownerNode, const void* ownerComponent) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    uint64_t id = launch(handle, ownerNode, ownerComponent, 0);
    return RoutineHandle(this, id);
}

uint64_t Scheduler::launch(Routine::Handle handle, const void* ownerNode,
                           const void* ownerComponent, uint64_t parent) {
    uint64_t id = nextId_++;
    // The body's first wait reads scheduler and id from the promise, and resume finds the routine
    // through routines_, so all three must be set before it runs.
    handle.promise().scheduler = this;
    handle.promise().id = id;
    routines_[id] = Entry{handle, ownerNode, ownerComponent, parent};
    resume(id);
    return id;
}

// The child takes its parent's owners, so stopOwnedBy reaches it as well.
uint64_t Scheduler::startChild(Routine::Handle child, Routine::promise_type& parent) {
    const Entry& p = routines_.at(parent.id);
    return launch(child, p.ownerNode, p.ownerComponent, parent.id);
}

void Scheduler::waitFor(Routine::promise_type& parent, uint64_t child) {
    parent.wait = RoutineWait{RoutineWait::Kind::Child, 0, 0, child, {}};
}

// Turns a duration into a fixed point on the clock. At time 2.0 in frame 120, seconds(0.5) stores
// until 2.5 and frame 120; ready needs both to be met, so even seconds(0) pauses until frame 121.
void Scheduler::suspend(Routine::promise_type& promise, RoutineWait::Kind kind, double amount,
                        std::function<bool()> condition) {
    RoutineWait wait;
    wait.kind = kind;
    switch (kind) {
        case RoutineWait::Kind::Seconds:
            wait.until = time_.time + amount;
            wait.frame = time_.frameCount;
            break;
        case RoutineWait::Kind::UnscaledSeconds:
            wait.until = time_.unscaledTime + amount;
            wait.frame = time_.frameCount;
            break;
        case RoutineWait::Kind::Frames:
            // At frame 10, frames(1) waits for frame 11; zero or less is raised to one.
            wait.frame = time_.frameCount + static_cast<uint64_t>(std::max(1.0, amount));
            break;
        case RoutineWait::Kind::Step:
            wait.frame = time_.stepCount;
            break;
        case RoutineWait::Kind::Until:
            wait.frame = time_.frameCount;
            wait.condition = std::move(condition);
            break;
        default:
            break;
    }
    promise.wait = std::move(wait);
}

void Scheduler::resume(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Entry& entry = it->second;
    // Cleared so that only a wait set during this run is found afterwards. runningNow turns a stop
    // from inside the run into a mere mark, because a frame must not be destroyed while it
    // executes.
    entry.handle.promise().wait = {};
    entry.runningNow = true;
    entry.handle.resume();
    // The routine may have started others; look it up again.
    Entry& after = routines_.at(id);
    after.runningNow = false;
    // The error goes no further than the log: a waiting parent resumes as after a normal end.
    if (after.handle.promise().error) {
        try {
            std::rethrow_exception(after.handle.promise().error);
        } catch (const std::exception& e) {
            log_.error(std::string("routine stopped by an error: ") + e.what());
        } catch (...) {
            log_.error("routine stopped by an unknown error");
        }
        finish(id);
        return;
    }
    if (after.handle.done() || after.stopped) finish(id);
}

// A parent suspended on this child resumes from here at once, without waiting for the next frame.
// Its id is saved first because the entry is erased before that.
void Scheduler::finish(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    uint64_t parent = it->second.parent;
    it->second.handle.destroy();
    routines_.erase(it);
    auto p = routines_.find(parent);
    if (p != routines_.end() && !p->second.stopped && !p->second.runningNow) {
        const RoutineWait& wait = p->second.handle.promise().wait;
        if (wait.kind == RoutineWait::Kind::Child && wait.child == id) resume(parent);
    }
    // Anyone else waiting on this routine through a handle wakes at its next check.
    for (auto& [otherId, other] : routines_) {
        RoutineWait& wait = other.handle.promise().wait;
        if (wait.kind == RoutineWait::Kind::Child && wait.child == id) {
            wait = RoutineWait{RoutineWait::Kind::Frames, 0, 0, 0, {}};  // frame 0: ready now
        }
    }
}

void Scheduler::stop(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Entry& entry = it->second;
    if (entry.stopped) return;
    // Set before the child is stopped, so that the child's finish does not resume this routine. A
    // running routine is finished by resume once it suspends or ends.
    entry.stopped = true;
    // A routine waiting on a child takes the child down with it.
    const RoutineWait& wait = entry.handle.promise().wait;
    if (wait.kind == RoutineWait::Kind::Child) stop(wait.child);
    if (!routines_.at(id).runningNow) finish(id);
}

// All are marked before the first is finished; otherwise finishing a child would resume a parent
// that is itself about to be stopped.
void Scheduler::stopOwnedBy(const void* owner) {
    std::vector<uint64_t> ids;
    for (auto& [id, entry] : routines_) {
        if (entry.ownerNode == owner || entry.ownerComponent == owner) ids.push_back(id);
    }
    for (auto& id : ids) {
        auto it = routines_.find(id);
        if (it != routines_.end()) it->second.stopped = true;
    }
    for (auto id : ids) {
        auto it = routines_.find(id);
        if (it != routines_.end() && !it->second.runningNow) finish(id);
    }
}

// The 1e-9 absorbs rounding in summed times. Step and Child give false because afterStep and
// finish wake those.
bool Scheduler::ready(const RoutineWait& wait) const {
    switch (wait.kind) {
        case RoutineWait::Kind::Seconds:
            return time_.frameCount > wait.frame && time_.time + 1e-9 >= wait.until;
        case RoutineWait::Kind::UnscaledSeconds:
            return time_.frameCount > wait.frame && time_.unscaledTime + 1e-9 >= wait.until;
        case RoutineWait::Kind::Frames:
            return time_.frameCount >= wait.frame;
        case RoutineWait::Kind::Until:
            return time_.frameCount > wait.frame && wait.condition && wait.condition();
        default:
            return false;
    }
}

// Works on a snapshot of ids, since resuming can add and remove entries. Routines started during
// the pass are not examined until a later one.
template <typename Pick>
void Scheduler::resumeWhere(Pick pick) {
    std::vector<uint64_t> ids;
    ids.reserve(routines_.size());
    for (auto& [id, entry] : routines_) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = routines_.find(id);
        if (it == routines_.end() || it->second.stopped || it->second.runningNow) continue;
        if (pick(it->second.handle.promise().wait)) resume(id);
    }
}

void Scheduler::afterStep() {
    resumeWhere([this](const RoutineWait& wait) {
        return wait.kind == RoutineWait::Kind::Step && time_.stepCount > wait.frame;
    });
}

void Scheduler::afterFrame() {
    resumeWhere([this](const RoutineWait& wait) { return ready(wait); });

    // Due calls in due order; a call may schedule or cancel others.
    for (;;) {
        // On equal due times the earlier entry wins, so those run in scheduling order. The frame
        // test holds back calls made in this frame, so zero-delay calls that schedule each other
        // cannot keep the loop going.
        auto due = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            double now = it->unscaled ? time_.unscaledTime : time_.time;
            if (time_.frameCount <= it->frame || now + 1e-9 < it->due) continue;
            if (due == calls_.end() || it->due < due->due) due = it;
        }
        if (due == calls_.end()) break;
        // Taken out of the list before it runs, because the action may change calls_ and
        // invalidate the iterator.
        auto action = std::move(due->action);
        calls_.erase(due);
        if (action) action();
    }
}

uint64_t Scheduler::callAfter(double seconds, std::function<void()> action, const void* ownerNode,
                              const void* ownerComponent, bool unscaled) {
    uint64_t id = nextId_++;
    double now = unscaled ? time_.unscaledTime : time_.time;
    calls_.push_back(Call{id, now + seconds, time_.frameCount, unscaled, ownerNode, ownerComponent,
                          std::move(action)});
    return id;
}

void Scheduler::cancelCall(uint64_t id) {
    std::erase_if(calls_, [id](const Call& c) { return c.id == id; });
}

void Scheduler::cancelCallsOwnedBy(const void* owner) {
    std::erase_if(calls_, [owner](const Call& c) {
        return c.ownerNode == owner || c.ownerComponent == owner;
    });
}

}  // namespace engine
