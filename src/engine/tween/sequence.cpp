/*
 * Plays tweens and callbacks along one timeline. Building fills items_ and stretches end_; after
 * that advance turns the time since play into a pass and a head within it, finishes passes that
 * were skipped over, and moves the items there through forward or backward. Tweens are positioned
 * by time, while the passed flags keep callbacks from firing twice in a forward pass. The owner's
 * stop flag is checked after user code has run, since a callback may have killed the sequence.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/link.h"

namespace engine::tween {

Sequence::Sequence(Options options) : options_(std::move(options)) {
    settleOptions(options_, link_, linked_);
}

Sequence::Sequence(Sequence&&) noexcept = default;
Sequence& Sequence::operator=(Sequence&&) noexcept = default;
Sequence::~Sequence() = default;

// Every tween joins the timeline here. The loop count has to be cut before span() is read, or end_
// would become infinite. Appending 1 s and then 2 s gives starts 0 and 1 and an end of 3; joining
// 0.5 s then starts at 1 and leaves the end at 3.
Sequence& Sequence::add(double at, Tween tween) {
    if (at < 0) at = 0;
    // The timeline needs an end: a tween that would loop forever plays one pass.
    if (tween.options_.loops < 0) tween.options_.loops = 1;
    double span = tween.span();
    lastStart_ = at;
    end_ = std::max(end_, at + span);
    Item item;
    item.start = at;
    item.tween.emplace(std::move(tween));
    items_.push_back(std::move(item));
    return *this;
}

Sequence& Sequence::append(Tween tween) & {
    return add(end_, std::move(tween));
}

Sequence& Sequence::join(Tween tween) & {
    // Intervals and callbacks do not move lastStart_, so a join after them still goes beside the
    // last tween.
    return add(lastStart_, std::move(tween));
}

Sequence& Sequence::insert(double at, Tween tween) & {
    return add(at, std::move(tween));
}

Sequence& Sequence::appendInterval(double seconds) & {
    if (seconds > 0) end_ += seconds;
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> action) & {
    return insertCallback(end_, std::move(action));
}

Sequence& Sequence::insertCallback(double at, std::function<void()> action) & {
    Item item;
    item.start = std::max(at, 0.0);
    item.action = std::move(action);
    end_ = std::max(end_, item.start);
    items_.push_back(std::move(item));
    return *this;
}

// A delay of 0.5, a timeline of 2 s and 3 loops give 6.5. An empty timeline is finite even with
// endless loops.
double Sequence::span() const {
    if (passes() < 0 && end_ > 0) return std::numeric_limits<double>::infinity();
    return options_.delay + end_ * std::max(passes(), 1);
}

bool Sequence::involves(const Node* node) const {
    // Without this check a null node would match a link that was never set or has died.
    if (!node) return false;
    if (link_.get() == node) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [node](const Item& i) { return i.tween && i.tween->involves(node); });
}

bool Sequence::holdsLiveNode() const {
    if (linked_ && !gone(link_)) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [](const Item& i) { return i.tween && i.tween->holdsLiveNode(); });
}

void Sequence::prepare() {
    if (prepared_) return;
    prepared_ = true;
    // Timeline order; what was added first goes first among things at the same time, so
    // a tween ending at 0.1 s finishes before the one appended after it starts.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
}

// Brings the items up to `head` in timeline order. The early break relies on the sorting done by
// prepare.
Status Sequence::forward(double head, const bool& stop) {
    for (Item& item : items_) {
        if (item.start > head + kTimeEpsilon) break;
        if (item.passed) continue;
        if (!item.tween) {
            // Marked first: the callback may kill the sequence with completion, which
            // runs the rest of the timeline from inside this call.
            item.passed = true;
            if (item.action) item.action();
            if (stop) return Status::Running;
            continue;
        }
        Status s = item.tween->seek(head - item.start);
        if (stop) return Status::Running;
        if (s == Status::Lost) return s;
        if (s == Status::Finished) {
            item.passed = true;
            // Tween::seek never calls onComplete, so it is called here, once per forward pass.
            if (const auto& done = item.tween->options().onComplete) {
                done();
                if (stop) return Status::Running;
            }
        }
    }
    return Status::Running;
}

// Tweens that have not started at `head` are still sought, at time 0, which puts them back to
// their start values; those already over by then are left alone. Callbacks are skipped.
Status Sequence::backward(double head) {
    // Latest first, so that where two tweens drive the same value the earlier one, which
    // owns that moment of the timeline, is applied last.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->tween || it->start + it->tween->span() + kTimeEpsilon < head) continue;
        if (it->tween->seek(std::max(head - it->start, 0.0)) == Status::Lost) return Status::Lost;
    }
    return Status::Running;
}

Status Sequence::moveTo(double head, const bool& stop) {
    // A backward pass measures the head from the end: 0.5 s into one on a 2 s timeline is position
    // 1.5.
    return forwardPass(pass_) ? forward(head, stop) : backward(end_ - head);
}

// Expects the current pass to have been moved to its end, so that the tweens have begun and have
// start values to return to.
Status Sequence::nextPass() {
    ++pass_;
    for (Item& item : items_) item.passed = false;
    // A restart puts everything back to its start values before running again.
    if (options_.loopMode == LoopMode::Restart) return backward(0);
    return Status::Running;
}

Status Sequence::advance(double time, const bool& stop) {
    if (linked_ && gone(link_)) return Status::Lost;
    if (time + kTimeEpsilon < options_.delay) return Status::Running;
    prepare();
    double active = std::max(time - options_.delay, 0.0);
    int total = passes();
    int pass = 0;
    double head = end_;
    bool finished = false;
    // With no length there is nothing to divide by, so such a sequence ends after one pass
    // whatever its loop count.
    if (end_ <= kTimeEpsilon) {
        finished = true;
    } else if (total > 0 && active + kTimeEpsilon >= end_ * total) {
        pass = total - 1;
        finished = true;
    } else {
        // With a 2 s timeline, 3 s of active time is pass 1 with the head at 1.
        pass = static_cast<int>(std::floor(active / end_));
        head = active - pass * end_;
    }
    // A long frame may skip whole passes. Each is run to its end first, so its callbacks fire and
    // its tweens begin in order.
    while (pass_ < pass) {
        Status s = moveTo(end_, stop);
        if (stop || s == Status::Lost) return s;
        s = nextPass();
        if (s == Status::Lost) return s;
    }
    Status s = moveTo(head, stop);
    if (stop || s == Status::Lost) return s;
    if (options_.onUpdate) {
        options_.onUpdate();
        if (stop) return Status::Running;
    }
    return finished ? Status::Finished : Status::Running;
}

// A finite sequence goes through advance, so the passes still to come are played out too,
// callbacks included.
Status Sequence::seekEnd(const bool& stop) {
    if (passes() > 0) return advance(span(), stop);
    prepare();
    Status s = moveTo(end_, stop);
    if (stop || s == Status::Lost) return s;
    return Status::Finished;
}

}  // namespace engine::tween
