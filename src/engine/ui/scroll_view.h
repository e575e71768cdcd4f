#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/event.h"
#include "engine/ui/geometry.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

// A content rectangle moved inside a viewport by dragging: it follows the pointer, coasts
// on after release (inertia, slowing by the deceleration rate each second) and, past an
// end, is either held at the end (clamped), pulled back like a rubber band (elastic) or
// left where it is (unrestricted). Runs on unscaled time, so it works in a paused game.
//
// The content needs a RectLayout (its anchored position is what moves); presses reach
// the view through a pointer-catching graphic on it or below it (a transparent image on
// the viewport will do). Positions and velocities are in canvas units.
class ScrollView : public Component, public PointerHandler {
  public:
    enum class Movement { Elastic, Clamped, Unrestricted };

    // By default the child paths "Viewport/Content" and "Viewport" (the view itself
    // when there is no "Viewport" child).
    Node* content() const;
    void setContent(Node* content) { content_ = content ? content->ref() : NodeRef{}; }
    Node* viewport() const;
    void setViewport(Node* viewport) { viewport_ = viewport ? viewport->ref() : NodeRef{}; }

    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    Movement movement() const { return movement_; }
    void setMovement(Movement m) { movement_ = m; }
    // Seconds the rubber band takes to pull the content back (roughly).
    float elasticity() const { return elasticity_; }
    void setElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void setInertia(bool on) { inertia_ = on; }
    // The share of its speed the content keeps after coasting one second.
    float decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(float rate) { decelerationRate_ = rate; }

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // 0..1 per axis: x 0 shows the content's left end, 1 its right end; y 0 the bottom,
    // 1 the top. 0 on an axis where the content fits the viewport.
    Vec2 normalizedPosition() const;
    // Moves the content there at once and stops it on that axis.
    void setNormalizedPosition(Vec2 position);
    void setHorizontalNormalizedPosition(float x);
    void setVerticalNormalizedPosition(float y);
    // Runs with the normalized position whenever the content moves.
    Event<Vec2>& onValueChanged() { return onValueChanged_; }
    // Run once a drag has begun and once it has ended (the pointer let go), after the view
    // has taken them: where a list that snaps to pages picks its page.
    Event<>& onDragBegin() { return onDragBegin_; }
    Event<>& onDragEnd() { return onDragEnd_; }

    bool takesDrags() const override { return true; }
    void dragPressed(const PointerEventData&) override;
    void dragBegin(const PointerEventData& e) override;
    void drag(const PointerEventData& e) override;
    void dragEnd(const PointerEventData&) override;

    void configure(const nlohmann::json& data) override;

  protected:
    void onStart() override;
    void onFrame() override;
    void onDisable() override;

  private:
    // Viewport and content in canvas units, and how many canvas units one unit of the
    // content's anchored position is.
    struct Geometry {
        Rect view;
        Rect content;
        Vec2 pivot;
        Vec2 unitScale;
    };
    std::optional<Geometry> geometry() const;
    // Lowest and highest x (axis 0) or y (axis 1) the content's lower-left corner may take.
    static std::pair<float, float> range(const Geometry& g, int axis);
    bool moves(int axis) const { return axis == 0 ? horizontal_ : vertical_; }
    // Moves the content so its lower-left corner is at `corner` on the moving axes.
    void placeContent(const Geometry& g, Vec2 corner);
    void setNormalized(int axis, float value);
    void reportIfMoved();

    NodeRef content_;
    NodeRef viewport_;
    std::string contentPath_ = "Viewport/Content";
    std::string viewportPath_ = "Viewport";
    bool horizontal_ = true;
    bool vertical_ = true;
    Movement movement_ = Movement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 dragStartPointer_;
    Vec2 dragStartCorner_;
    std::optional<Vec2> previousCorner_;
    std::optional<Vec2> reportedCorner_;
    mutable bool warned_ = false;
    Event<Vec2> onValueChanged_;
    Event<> onDragBegin_;
    Event<> onDragEnd_;
};

}  // namespace engine::ui
