#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

// Places a node's rectangle inside its parent's: the anchors pick an area of the parent
// (0..1 on each axis, min = lower left), the size delta is added to that area's size and
// the anchored position moves the pivot away from its anchor point. Equal anchors give a
// fixed-size box; anchors (0, 0)–(1, 1) with a zero size delta fill the parent.
//
// The node's own local position is added on top (animations move nodes by it) and its
// local scale scales the box and everything below it around the pivot; its local rotation
// turns the box and everything below it about the pivot too. Layout itself (anchors, groups)
// works in the unturned space, and the pointer goes by the upright box around a turned one.
class RectLayout : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 a) { anchorMin_ = a; }
    void setAnchorMax(Vec2 a) { anchorMax_ = a; }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void setPivot(Vec2 p) { pivot_ = p; }
    void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    void setSizeDelta(Vec2 d) { sizeDelta_ = d; }

    // The rectangle inside `parent` (both in the parent's layout space), before the
    // node's own offset and scale.
    Rect resolve(const Rect& parent) const;
    // The pivot point of `resolve(parent)`.
    Vec2 pivotPoint(const Rect& parent) const;
    // Changes position and size delta (anchors and pivot stay) so that resolve(parent)
    // gives `target`.
    void setRectIn(const Rect& parent, const Rect& target);
    // Changes the size delta so the rectangle has `size`, the pivot staying where it is.
    void setSizeIn(const Rect& parent, Vec2 size);

    // The rectangle's size in its parent as things are now; (0, 0) outside a canvas.
    Vec2 size() const;
    // Changes the size, keeping anchors and pivot point. Does nothing outside a canvas.
    void setSize(Vec2 size);
    // The rectangle in canvas units with everything above it applied; empty outside a canvas.
    Rect canvasRect() const;

    void configure(const nlohmann::json& data) override;

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine::ui
