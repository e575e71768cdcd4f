#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/tween/driver.h"
#include "engine/tween/options.h"

namespace engine::tween {

class Sequence;

// Where a tween or sequence stands after being moved to a time.
enum class Status {
    Running,
    Finished,
    Lost,  // its node is gone; it ends without calling back
};

// Times closer than this count as equal, so that frames adding up to a duration (six
// frames of 1/60 s for 0.1 s) end the tween on that frame and not one later.
inline constexpr double kTimeEpsilon = 1e-9;

// One tween: a driver, a duration and its options. Made by the builders (moveY, scale,
// value, ...), then handed to TweenSystem::play or put into a Sequence. Its values are
// a pure function of the time since it was played, apart from the start values, which
// are read once when the delay is over.
class Tween {
  public:
    Tween(std::unique_ptr<Driver> driver, double duration, Options options);
    Tween(Tween&&) noexcept;
    Tween& operator=(Tween&&) noexcept;
    ~Tween();

    double duration() const { return duration_; }
    const Options& options() const { return options_; }
    // Seconds from play to the end, delay included; infinity when it loops forever.
    double span() const;
    // Whether it drives or is tied to this node.
    bool involves(const Node* node) const;
    // Whether any node it drives or is tied to still exists.
    bool holdsLiveNode() const;

    // Moves to `time` seconds after it was played. Before the delay nothing happens
    // (unless it has already begun, as inside a sequence playing back).
    Status seek(double time);
    // Jumps to the end values: the last pass of a finite tween, the end of the first
    // pass of an endless one.
    Status seekEnd();

  private:
    friend class Sequence;

    Status applyAt(int pass, double fraction);
    bool begin();
    int passes() const { return options_.loops == 0 ? 1 : options_.loops; }

    std::unique_ptr<Driver> driver_;
    double duration_;
    Options options_;
    NodeRef link_;
    bool linked_ = false;
    bool begun_ = false;
};

}  // namespace engine::tween
