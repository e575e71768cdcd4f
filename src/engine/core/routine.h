#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

class Scheduler;

// What a suspended routine waits for. Set by the awaitables below when the routine
// suspends; checked by the scheduler at its resume points.
struct RoutineWait {
    enum class Kind { Nothing, Seconds, UnscaledSeconds, Frames, Step, Child, Until };
    Kind kind = Kind::Nothing;
    double until = 0;    // Seconds / UnscaledSeconds: time to reach
    uint64_t frame = 0;  // Seconds / Frames: frame to pass; Step: step to pass
    uint64_t child = 0;  // Child: routine id
    std::function<bool()> condition;
};

// A resumable sequence of steps written as a C++ coroutine:
//
//   Routine blink() { for (;;) { toggle(); co_await Wait::seconds(0.5); } }
//
// A routine does nothing until it is given to a scheduler (Component::startRoutine),
// which runs it at once up to its first wait.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint64_t id = 0;
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine inside another runs it as a child and resumes the parent
    // when the child ends (or is stopped).
    struct ChildAwaiter {
        Handle child;
        uint64_t childId = 0;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A started routine, as seen from outside: can be asked whether it still runs and stopped.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    RoutineHandle(Scheduler* scheduler, uint64_t id) : scheduler_(scheduler), id_(id) {}

    bool running() const;
    void stop();
    uint64_t id() const { return id_; }

    struct Awaiter {
        Scheduler* scheduler;
        uint64_t id;
        bool await_ready() const noexcept;
        bool await_suspend(Routine::Handle parent);
        void await_resume() const noexcept {}
    };
    // Waits for an already started routine to end.
    Awaiter operator co_await() const { return Awaiter{scheduler_, id_}; }

  private:
    Scheduler* scheduler_ = nullptr;
    uint64_t id_ = 0;
};

namespace Wait {

struct Awaiter {
    RoutineWait::Kind kind;
    double amount;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Scaled game seconds; always at least until the next frame.
inline Awaiter seconds(double s) {
    return {RoutineWait::Kind::Seconds, s, {}};
}
// Real seconds, unaffected by the time scale.
inline Awaiter unscaledSeconds(double s) {
    return {RoutineWait::Kind::UnscaledSeconds, s, {}};
}
// A number of frames; frames(1) resumes in the next frame.
inline Awaiter frames(int n = 1) {
    return {RoutineWait::Kind::Frames, static_cast<double>(n), {}};
}
// Until just after the next fixed physics step.
inline Awaiter nextStep() {
    return {RoutineWait::Kind::Step, 0, {}};
}
// Checked once per frame from the next frame on.
inline Awaiter until(std::function<bool()> condition) {
    return {RoutineWait::Kind::Until, 0, std::move(condition)};
}

}  // namespace Wait

}  // namespace engine
