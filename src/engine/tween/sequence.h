#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/tween/tween.h"

namespace engine::tween {

// Tweens and callbacks on one timeline: appended ones run one after another, joined ones
// alongside the one before. A tween inside starts (and reads its start values) when the
// timeline reaches it, so a chain of moves on one node follows on from each other.
// Options apply to the whole: delay, loops, callbacks, unscaled time, group and link;
// ease and relative mean nothing here. A tween inside that loops forever plays one pass.
class Sequence {
  public:
    explicit Sequence(Options options = {});
    Sequence(Sequence&&) noexcept;
    Sequence& operator=(Sequence&&) noexcept;
    ~Sequence();

    // After everything so far.
    Sequence& append(Tween tween) &;
    // At the same time as the tween appended or inserted last.
    Sequence& join(Tween tween) &;
    // At `at` seconds from the start of the timeline.
    Sequence& insert(double at, Tween tween) &;
    Sequence& appendInterval(double seconds) &;
    Sequence& appendCallback(std::function<void()> action) &;
    Sequence& insertCallback(double at, std::function<void()> action) &;

    // The same on a temporary, so a whole sequence can be written in one expression.
    Sequence&& append(Tween tween) && { return std::move(append(std::move(tween))); }
    Sequence&& join(Tween tween) && { return std::move(join(std::move(tween))); }
    Sequence&& insert(double at, Tween tween) && { return std::move(insert(at, std::move(tween))); }
    Sequence&& appendInterval(double seconds) && { return std::move(appendInterval(seconds)); }
    Sequence&& appendCallback(std::function<void()> action) && {
        return std::move(appendCallback(std::move(action)));
    }
    Sequence&& insertCallback(double at, std::function<void()> action) && {
        return std::move(insertCallback(at, std::move(action)));
    }

    const Options& options() const { return options_; }
    // Seconds of one pass of the timeline.
    double length() const { return end_; }
    // Seconds from play to the end, delay included; infinity when it loops forever.
    double span() const;
    bool involves(const Node* node) const;
    bool holdsLiveNode() const;

    // Moves the timeline to `time` seconds after it was played. Callbacks (its own and
    // those of the tweens inside) fire on the way forward; a yoyo pass back only moves
    // values. Returns early, as Running, as soon as `stop` turns true (a callback killed
    // it).
    Status advance(double time, const bool& stop);
    // Runs to the end: callbacks not reached yet fire. An endless one ends its current
    // pass.
    Status seekEnd(const bool& stop);

  private:
    struct Item {
        double start = 0;
        std::optional<Tween> tween;
        std::function<void()> action;
        bool passed = false;  // done with in the current forward pass
    };

    Sequence& add(double at, Tween tween);
    int passes() const { return options_.loops == 0 ? 1 : options_.loops; }
    bool forwardPass(int pass) const {
        return options_.loopMode == LoopMode::Restart || pass % 2 == 0;
    }
    void prepare();
    Status moveTo(double head, const bool& stop);
    Status forward(double head, const bool& stop);
    Status backward(double head);
    Status nextPass();

    Options options_;
    NodeRef link_;
    bool linked_ = false;
    std::vector<Item> items_;
    double end_ = 0;
    double lastStart_ = 0;
    bool prepared_ = false;
    int pass_ = 0;
};

}  // namespace engine::tween
