#pragma once

#include "engine/core/math.h"
#include "engine/ui/canvas.h"

namespace engine {
class Node;
}

namespace engine::ui {

class CanvasSystem;

struct UiHit {
    Node* node = nullptr;  // nullptr: the point is over no part of the interface
    const Canvas* canvas = nullptr;
    CanvasView view;
};

// The topmost pointer-catching graphic (an image or text with raycastTarget on) at a
// screen point: canvases from the highest sorting order down, inside one from the last
// drawn node back. Inactive nodes, switched-off graphics and anything outside a mask
// above it are passed over. Uses the rectangles as they are; lay out first.
UiHit hitTest(const CanvasSystem& system, Vec2 screen);

}  // namespace engine::ui
