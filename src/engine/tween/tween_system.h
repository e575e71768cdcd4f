#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/builders.h"
#include "engine/tween/handle.h"
#include "engine/tween/sequence.h"

namespace engine::tween {

namespace detail {
struct Entry;
}

// Runs every played tween and sequence once a frame, after the components' frame and
// the routines, on game time (or real time for unscaled ones). Add it to the world before
// the drawing system, so a frame draws the values of that frame.
//
// Callbacks may play and kill tweens, their own included. A tween played during a frame,
// before the update, starts at that update from where things are then and moves from the
// next frame on; one played from a callback of the update itself (or between frames)
// gets its first update, with that frame's time, in the next frame.
// Loading a scene kills (without completing) every tween that no longer holds a live
// node: those of the old scene and those tied to none.
class TweenSystem final : public WorldSystem {
  public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    TweenHandle play(Tween tween);
    TweenHandle play(Sequence sequence);
    // After `seconds`, runs `action` (options.delay is added on top).
    TweenHandle after(double seconds, std::function<void()> action, Options options = {});

    // These act on the tweens running when called; ones played from the completion
    // callbacks they run are left going.
    void killAll(bool complete = false);
    // Tweens and sequences that drive the node or are tied to it.
    void killTarget(const Node* node, bool complete = false);
    void killTarget(const NodeRef& node, bool complete = false) {
        killTarget(node.get(), complete);
    }
    void killGroup(std::string_view group, bool complete = false);

    bool isTweening(const Node* node) const;
    // Tweens and sequences that are active (paused ones count).
    size_t activeCount() const;

    void onFrameBegin(World& world) override;
    void onLateFrame(World& world) override;
    void onSceneUnloaded(World& world) override;

  private:
    friend class TweenHandle;

    TweenHandle add(std::shared_ptr<detail::Entry> entry);
    void kill(detail::Entry& entry, bool complete);
    void update(detail::Entry& entry, double delta);
    template <typename Pick>
    void killWhere(Pick pick, bool complete);
    void prune();

    std::vector<std::shared_ptr<detail::Entry>> entries_;
    int busy_ = 0;            // inside the update or a kill: removal waits
    bool frameOpen_ = false;  // between the frame's start and its tween update
    bool updating_ = false;
};

// The world's tween system. Not having added one is a wiring mistake of the program: it
// is logged and the program stops.
TweenSystem& of(World& world);

}  // namespace engine::tween
