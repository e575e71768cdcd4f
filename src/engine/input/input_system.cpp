#include "engine/input/input_system.h"

namespace engine::input {

void InputSystem::push(PointerAction action, Vec2 screen) {
    live_.push_back({0, action, screen});
}

void InputSystem::play(std::vector<PointerEvent> script, bool worldUnits) {
    script_.assign(script.begin(), script.end());
    scriptInWorld_ = worldUnits;
    scriptEnd_ = script_.empty() ? 0 : script_.back().time;
}

void InputSystem::apply(const PointerEvent& e, double time, Vec2 world) {
    switch (e.action) {
        case PointerAction::Down:
            if (!state_.held) state_.pressed = true;
            state_.held = true;
            break;
        case PointerAction::Up:
            if (state_.held) state_.released = true;
            state_.held = false;
            break;
        case PointerAction::Move:
            break;
    }
    if (keepHistory_) {
        history_.push_back({time - historyOrigin_, e.action, world});
    }
}

void InputSystem::onFrameBegin(World& world) {
    state_.pressed = false;
    state_.released = false;
    backPressed_ = backQueued_;
    backQueued_ = false;
    double now = world.time().time;
    auto take = [&](const PointerEvent& e, bool inWorld) {
        if (inWorld) {
            state_.world = e.position;
            state_.screen = worldToScreen(e.position);
        } else {
            state_.screen = e.position;
            state_.world = screenToWorld(e.position);
        }
        // A world position is recorded as given, not as it comes back from the screen: the
        // round trip through the camera is not exact, and a replay must see the same input.
        apply(e, now, state_.world);
    };
    while (!live_.empty()) {
        take(live_.front(), false);
        live_.pop_front();
    }
    while (!script_.empty() && script_.front().time <= now + 1e-9) {
        take(script_.front(), scriptInWorld_);
        script_.pop_front();
    }
    // The camera may have moved since the last event: the world point under a resting
    // finger changes with it.
    state_.world = screenToWorld(state_.screen);
}

}  // namespace engine::input
