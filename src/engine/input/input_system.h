#pragma once

#include <deque>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/pointer.h"

namespace engine::input {

// Turns pointer events into the per-frame pointer state components read. Live events
// (from the window) are queued as they arrive; scripted events are released when game
// time reaches them. Several events within one frame are all honoured: a press and a
// release in the same frame still show as pressed and released.
class InputSystem final : public WorldSystem {
  public:
    const PointerState& pointer() const { return state_; }

    void setMapper(const CoordinateMapper* mapper) { mapper_ = mapper; }
    Vec2 screenToWorld(Vec2 screen) const {
        return mapper_ ? mapper_->screenToWorld(screen) : screen;
    }
    Vec2 worldToScreen(Vec2 world) const { return mapper_ ? mapper_->worldToScreen(world) : world; }

    // Live input, in screen pixels.
    void push(PointerAction action, Vec2 screen);
    // The "back" key (Escape on a desktop, the back key of a phone), seen by components
    // as `backPressed()` during the next frame only.
    void pushBack() { backQueued_ = true; }
    bool backPressed() const { return backPressed_; }
    // A script of timed events; `worldUnits` says whether positions are world units or
    // screen pixels. Replaces any script given before.
    void play(std::vector<PointerEvent> script, bool worldUnits);
    bool scriptFinished() const { return script_.empty(); }
    // Game time of the last scripted event, or 0 without a script.
    double scriptEnd() const { return scriptEnd_; }

    // Every event applied so far, in world units, timed from the history's origin, for
    // recording a session as a script that replays it.
    const std::vector<PointerEvent>& history() const { return history_; }
    void keepHistory(bool keep) { keepHistory_ = keep; }
    // Forgets what was recorded and times what follows from `originTime` (game time).
    void restartHistory(double originTime) {
        history_.clear();
        historyOrigin_ = originTime;
    }

    void onFrameBegin(World& world) override;

  private:
    void apply(const PointerEvent& e, double time, Vec2 world);

    PointerState state_;
    bool backQueued_ = false;
    bool backPressed_ = false;
    const CoordinateMapper* mapper_ = nullptr;
    std::deque<PointerEvent> live_;
    std::deque<PointerEvent> script_;
    bool scriptInWorld_ = true;
    double scriptEnd_ = 0;
    bool keepHistory_ = false;
    std::vector<PointerEvent> history_;
    double historyOrigin_ = 0;
};

}  // namespace engine::input
