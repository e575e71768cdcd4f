#pragma once

#include <memory>

namespace engine::tween {

namespace detail {
struct Entry;
}

// A small copyable reference to a tween or sequence that was played. It never dangles:
// once the tween has ended (or the tween system is gone) every call is a harmless no-op
// and the questions answer false.
class TweenHandle {
  public:
    TweenHandle() = default;

    // Stops it. With `complete` it first jumps to the end values and then runs the
    // completion callback; without, it stops where it is and calls nothing.
    void kill(bool complete = false) const;
    void pause() const;
    void resume() const;
    // Neither finished nor killed (a paused one is still active).
    bool isActive() const;
    // Active and not paused.
    bool isPlaying() const;
    // Seconds since it was played, delay included; 0 once it has ended.
    double elapsed() const;

  private:
    friend class TweenSystem;
    explicit TweenHandle(std::weak_ptr<detail::Entry> entry) : entry_(std::move(entry)) {}
    std::shared_ptr<detail::Entry> live() const;

    std::weak_ptr<detail::Entry> entry_;
};

}  // namespace engine::tween
