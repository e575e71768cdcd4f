#pragma once

#include "engine/core/math.h"

namespace engine::input {

// The primary pointer (mouse or first finger) as seen during one frame.
struct PointerState {
    bool pressed = false;   // went down this frame
    bool held = false;      // is down now
    bool released = false;  // went up this frame
    Vec2 screen;            // pixels, (0, 0) at the top left, y down
    Vec2 world;             // through the main camera
};

// What a raw pointer event says.
enum class PointerAction { Down, Move, Up };

struct PointerEvent {
    double time = 0;  // seconds of game time (scripts) or of the frame it arrived in (live)
    PointerAction action = PointerAction::Move;
    Vec2 position;  // in the units of the source: screen pixels or world units
};

// Converts between screen pixels and world units; the drawing layer provides one from
// the main camera. Without one, both spaces are the same.
class CoordinateMapper {
  public:
    virtual ~CoordinateMapper() = default;
    virtual Vec2 screenToWorld(Vec2 screen) const = 0;
    virtual Vec2 worldToScreen(Vec2 world) const = 0;
};

}  // namespace engine::input
