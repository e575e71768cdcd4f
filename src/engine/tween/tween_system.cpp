/*
 * Owns the records of played tweens and sequences and moves them on once per frame, in
 * onLateFrame. A record that finishes or is killed is only marked done; prune erases it later,
 * when no loop or callback is using the list. Callbacks may therefore play and kill tweens freely
 * while an update runs. busy_ counts the nested operations that hold pruning back, and frameOpen_
 * with updating_ decides whether a new record skips its first delta.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "engine/platform/log.h"
#include "engine/tween/entry.h"

namespace engine::tween {

namespace {

// Keeps removal of finished records back while callbacks may still be running.
class Busy {
  public:
    // A depth rather than a flag, because a callback in the update can call killAll, which opens
    // another one inside; only when the outermost closes may prune erase.
    explicit Busy(int& depth) : depth_(depth) { ++depth_; }
    ~Busy() { --depth_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    int& depth_;
};

}  // namespace

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenHandle TweenSystem::add(std::shared_ptr<detail::Entry> entry) {
    // Played from a callback of the update itself, it waits for the next frame's update
    // like one played between frames; a chain of instant tweens then cannot hold up the
    // frame for ever.
    entry->fresh = frameOpen_ && !updating_;
    entries_.push_back(entry);
    return TweenHandle(entry);
}

TweenHandle TweenSystem::play(Tween tween) {
    return add(std::make_shared<detail::Entry>(*this, std::move(tween)));
}

TweenHandle TweenSystem::play(Sequence sequence) {
    return add(std::make_shared<detail::Entry>(*this, std::move(sequence)));
}

TweenHandle TweenSystem::after(double seconds, std::function<void()> action, Options options) {
    // Replaces any onComplete the caller put in the options.
    options.onComplete = std::move(action);
    return play(delay(seconds, std::move(options)));
}

// Leaves the record in entries_, since the update may be walking the list. The caller must keep
// the entry alive: its callbacks can drop other references to it.
void TweenSystem::kill(detail::Entry& entry, bool complete) {
    if (entry.done) return;
    Busy busy(busy_);
    // Marked before the callbacks run, so a kill made from inside them returns at once instead of
    // completing twice.
    entry.done = true;
    if (complete) {
        // Its own callbacks run to the end even though it is already marked done.
        const bool keepGoing = false;
        Status s = std::visit(
            [&](auto& body) {
                if constexpr (std::is_same_v<std::decay_t<decltype(body)>, Tween>) {
                    return body.seekEnd();
                } else {
                    return body.seekEnd(keepGoing);
                }
            },
            entry.body);
        if (s != Status::Lost && entry.options().onComplete) entry.options().onComplete();
    }
}

void TweenSystem::update(detail::Entry& entry, double delta) {
    if (entry.fresh) {
        entry.fresh = false;
    } else {
        entry.elapsed += delta;
    }
    Status s = std::visit(
        [&](auto& body) {
            if constexpr (std::is_same_v<std::decay_t<decltype(body)>, Tween>) {
                return body.seek(entry.elapsed);
            } else {
                // entry.done is passed by reference, so a sequence notices in the middle of its
                // timeline that a callback has killed it.
                return body.advance(entry.elapsed, entry.done);
            }
        },
        entry.body);
    // Killed from one of its own callbacks: whatever that kill did stands.
    if (entry.done) return;
    if (s == Status::Running) return;
    // Set before onComplete, so the callback already sees its handle as inactive.
    entry.done = true;
    if (s == Status::Finished && entry.options().onComplete) entry.options().onComplete();
}

void TweenSystem::onFrameBegin(World&) {
    frameOpen_ = true;
}

void TweenSystem::onLateFrame(World& world) {
    {
        Busy busy(busy_);
        updating_ = true;
        const FrameTime& time = world.time();
        // By index, up to those there were: callbacks may play more, which go on the end.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            // A copy of the pointer, not a reference: a callback that plays a tween can make the
            // vector reallocate.
            std::shared_ptr<detail::Entry> entry = entries_[i];
            // A paused record gains no elapsed time, so it resumes where it stopped.
            if (entry->done || entry->paused) continue;
            update(*entry, entry->options().unscaled ? time.unscaledDelta : time.delta);
        }
        updating_ = false;
    }
    // Tweens played from here until the next frame begins are not fresh and take that frame's
    // whole delta.
    frameOpen_ = false;
    prune();
}

void TweenSystem::onSceneUnloaded(World&) {
    // A tween with neither a live link nor a live driven node ends here without its completion
    // callback; link it to a surviving node to carry it across scenes.
    killWhere([](const detail::Entry& e) { return !e.holdsLiveNode(); }, false);
}

template <typename Pick>
void TweenSystem::killWhere(Pick pick, bool complete) {
    {
        Busy busy(busy_);
        // The copy keeps the records alive and the loop valid while completion callbacks play or
        // kill others. Tweens played by those callbacks are not in it and survive, even killAll.
        auto snapshot = entries_;
        for (auto& entry : snapshot) {
            if (!entry->done && pick(*entry)) kill(*entry, complete);
        }
    }
    // Does nothing when called from within an update, which prunes when it is over.
    prune();
}

void TweenSystem::killAll(bool complete) {
    killWhere([](const detail::Entry&) { return true; }, complete);
}

void TweenSystem::killTarget(const Node* node, bool complete) {
    if (!node) return;
    killWhere([node](const detail::Entry& e) { return e.involves(node); }, complete);
}

void TweenSystem::killGroup(std::string_view group, bool complete) {
    // Compares the group of the record itself; groups set on tweens inside a sequence are not
    // looked at.
    killWhere([group](const detail::Entry& e) { return e.options().group == group; }, complete);
}

bool TweenSystem::isTweening(const Node* node) const {
    if (!node) return false;
    // Paused tweens and those still in their delay count; done ones must be skipped because they
    // can stay in the list until the next prune.
    return std::any_of(entries_.begin(), entries_.end(),
                       [node](const auto& e) { return !e->done && e->involves(node); });
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->done; }));
}

void TweenSystem::prune() {
    // Erasing now would shift the indices the update loop is using.
    if (busy_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->done; });
}

// Returns a reference, so callers have no missing case to handle: without the system the program
// logs the error and aborts.
TweenSystem& of(World& world) {
    if (auto* system = world.findSystem<TweenSystem>()) return *system;
    world.log().error("tweens were asked for, but no TweenSystem was added to the world");
    std::abort();
}

}  // namespace engine::tween
