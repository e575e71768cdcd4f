#pragma once

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_handler.h"

namespace engine::input {
struct PointerState;
}

namespace engine::ui {

struct UiHit;

// Routes the primary pointer to the interface each frame: finds the topmost
// pointer-catching graphic under it (see hitTest) and, from there up the tree, the
// controls that take the press and the drag (see PointerHandler).
//
// It reads the InputSystem's state in its frame-begin step, so add it to the world
// after the InputSystem and the CanvasSystem. Components then see, in the same frame,
// whether the pointer went down on the interface.
class UiInput final : public WorldSystem {
  public:
    // The control (button, toggle, ...) the current press went down on; it stays
    // through the frame the pointer goes up. nullptr when the press is not on a control.
    Node* selectedControl() const;
    // The pointer is over a pointer-catching part of the interface (a control or a
    // panel's background) right now.
    bool isPointerOverControl() const { return pointerTarget() != nullptr; }
    // The topmost pointer-catching node under the pointer, or nullptr.
    Node* pointerTarget() const;

    // Pixels the pointer must move from where it went down before a drag starts.
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    void onFrameBegin(World& world) override;
    void onSceneUnloaded(World&) override { reset(); }

  private:
    void begin(const input::PointerState& p, const UiHit& hit);
    void track(const input::PointerState& p, const UiHit& hit);
    void finish(const input::PointerState& p, const UiHit& hit);
    PointerEventData eventData(const input::PointerState& p, const UiHit& hit) const;
    void reset();

    float dragThreshold_ = 10;
    NodeRef hit_;
    NodeRef selected_;
    bool pressActive_ = false;
    NodeRef pressTarget_;
    NodeRef dragTarget_;
    Vec2 pressScreen_;
    Vec2 lastScreen_;
    float pressScale_ = 1;
    bool dragging_ = false;
    bool clickEligible_ = false;
    bool inside_ = false;
};

}  // namespace engine::ui
