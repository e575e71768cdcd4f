#pragma once

#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace engine::ui {

// What the pointer is doing, as handed to a control.
struct PointerEventData {
    Vec2 screen;              // pixels, (0, 0) top left, y down
    Vec2 pressScreen;         // where the press went down
    Vec2 delta;               // pixels moved since the previous frame
    float pixelsPerUnit = 1;  // of the canvas the press went down on
    Node* hit = nullptr;      // the topmost pointer-catching node under the pointer now
};

// A control the pointer routing talks to. The routing finds it on the node the pointer
// hit or the nearest node above it: a press goes to the nearest handler that takes
// presses, a drag to the nearest that takes drags (a button inside a scroll view gets
// the tap, the scroll view the drag). The first handler on a node takes the press; other
// press-taking handlers on it hear only the click.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;

    virtual bool takesPresses() const { return false; }
    virtual bool takesDrags() const { return false; }

    // Presses. Up goes to the control that got the down, wherever the pointer is; click
    // follows up only when the pointer is still over it and no drag started. Exit and
    // enter tell the pressed control the held pointer left it or came back.
    virtual void pointerDown(const PointerEventData&) {}
    virtual void pointerUp(const PointerEventData&) {}
    virtual void pointerClick(const PointerEventData&) {}
    virtual void pointerExit(const PointerEventData&) {}
    virtual void pointerEnter(const PointerEventData&) {}

    // Drags. Pressed comes with the down (a moving list stops under the finger); begin
    // once the pointer has moved past the drag threshold, which also cancels the click.
    virtual void dragPressed(const PointerEventData&) {}
    virtual void dragBegin(const PointerEventData&) {}
    virtual void drag(const PointerEventData&) {}
    virtual void dragEnd(const PointerEventData&) {}
};

}  // namespace engine::ui
