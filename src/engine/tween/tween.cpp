/*
 * Places a single tween at a given time. seek takes off the delay, lets begin read the start
 * values once, splits the rest into a pass and a fraction, and has applyAt ease that and hand it
 * to the driver. Time is not stored here, so the caller may seek backwards as well. A lost node
 * ends the tween at the next seek past the delay; onComplete is left to the caller.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/link.h"

namespace engine::tween {

Tween::Tween(std::unique_ptr<Driver> driver, double duration, Options options)
    : driver_(std::move(driver)),
      duration_(duration > 0 ? duration : 0),
      options_(std::move(options)) {
    settleOptions(options_, link_, linked_);
}

Tween::Tween(Tween&&) noexcept = default;
Tween& Tween::operator=(Tween&&) noexcept = default;
Tween::~Tween() = default;

double Tween::span() const {
    if (passes() < 0 && duration_ > 0) return std::numeric_limits<double>::infinity();
    return options_.delay + duration_ * std::max(passes(), 1);
}

bool Tween::involves(const Node* node) const {
    if (!node) return false;
    return (driver_ && driver_->target() == node) || link_.get() == node;
}

bool Tween::holdsLiveNode() const {
    if (linked_ && !gone(link_)) return true;
    // A driver keeps its node weakly; a destroyed node reports no target.
    return driver_ && driver_->target() != nullptr;
}

bool Tween::begin() {
    if (begun_) return true;
    // Set before the driver is asked, because begin must not run twice on it: relative targets
    // would be added again.
    begun_ = true;
    return driver_->begin(options_.relative);
}

// Yoyo reverses the time before easing, so odd passes retrace the same curve: fraction 0.25 of
// pass 1 eases 0.75.
Status Tween::applyAt(int pass, double fraction) {
    bool forward = options_.loopMode == LoopMode::Restart || pass % 2 == 0;
    auto progress = static_cast<float>(forward ? fraction : 1 - fraction);
    if (!driver_->apply(applyEase(options_.ease, progress))) return Status::Lost;
    if (options_.onUpdate) options_.onUpdate();
    return Status::Running;
}

Status Tween::seek(double time) {
    if (linked_ && gone(link_)) return Status::Lost;
    if (time + kTimeEpsilon < options_.delay) {
        // Inside a sequence running back, a begun tween returns to its start values.
        return begun_ ? applyAt(0, 0) : Status::Running;
    }
    if (!begin()) return Status::Lost;
    // Within the epsilon before the delay ends counts as the start, not a pass earlier.
    double active = std::max(time - options_.delay, 0.0);
    int total = passes();
    // Avoids dividing by zero below. The last pass still decides the side: two yoyo passes end on
    // the start values.
    if (duration_ <= 0) {
        Status s = applyAt(std::max(total, 1) - 1, 1);
        return s == Status::Lost ? s : Status::Finished;
    }
    if (total > 0 && active + kTimeEpsilon >= duration_ * total) {
        Status s = applyAt(total - 1, 1);
        return s == Status::Lost ? s : Status::Finished;
    }
    double pass = std::floor(active / duration_);
    // With a delay of 0.2, a duration of 0.5 and 3 loops, time 0.95 leaves 0.75 active: pass 1,
    // fraction 0.5.
    double fraction = (active - pass * duration_) / duration_;
    return applyAt(static_cast<int>(pass), fraction);
}

Status Tween::seekEnd() {
    if (linked_ && gone(link_)) return Status::Lost;
    // A tween killed during its delay has not read its start values yet, and a relative target
    // depends on them.
    if (!begin()) return Status::Lost;
    Status s = applyAt(passes() > 0 ? passes() - 1 : 0, 1);
    return s == Status::Lost ? s : Status::Finished;
}

}  // namespace engine::tween
