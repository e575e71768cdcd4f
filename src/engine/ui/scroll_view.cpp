/*
 * Scrolls a content box behind a viewport by rewriting the anchored position of the content's
 * RectLayout. Positions are handled as the content's lower-left corner in canvas units: geometry()
 * measures it afresh, range() gives the span it may rest in, and placeContent() turns a wanted
 * corner back into an anchored position. A drag places the content directly; onFrame() measures
 * the speed meanwhile and afterwards lets the content coast or spring back. Frame moves and
 * positions set from code both end in reportIfMoved(), which tells listeners.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/json_fields.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

namespace {

float& at(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float at(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far content dragged `over` past an end shows: less and less the further it goes,
// never more than the viewport's size.
float rubberBand(float over, float viewSize) {
    constexpr float kStiffness = 0.55f;
    // With no overshoot either, the division below would be 0 by 0.
    if (viewSize <= 0) return 0;
    // In a viewport of 100, an overshoot of 100 gives a pull of 55 and shows as 5500 / 155, about
    // 35.5.
    float pull = std::abs(over) * kStiffness;
    return std::copysign(pull * viewSize / (pull + viewSize), over);
}

// A critically damped spring from `current` to `target` over about `smoothTime`
// seconds; `velocity` carries over between calls. Never passes the target.
float springToward(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(smoothTime, 1e-4f);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates e to the power -x. It stays between 0 and 1 for any positive step, so a long
    // frame cannot make the spring explode.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float push = (velocity + omega * change) * dt;
    velocity = (velocity - omega * push) * decay;
    float next = target + (change + push) * decay;
    // The two comparisons agree just when the step has reached or crossed the target, from either
    // side.
    if ((target > current) == (next > target)) {
        next = target;
        velocity = 0;
    }
    return next;
}

}  // namespace

Node* ScrollView::content() const {
    if (Node* n = content_.get()) return n;
    return node().find(contentPath_);
}

// Never null: without a viewport node the scroll view's own node serves.
Node* ScrollView::viewport() const {
    if (Node* n = viewport_.get()) return n;
    if (Node* n = node().find(viewportPath_)) return n;
    return &node();
}

std::optional<ScrollView::Geometry> ScrollView::geometry() const {
    Node* box = content();
    auto* layout = box ? box->get<RectLayout>() : nullptr;
    if (!layout) {
        if (!warned_) {
            // Asked for every frame, so the flag limits the log to one warning.
            warned_ = true;
            world().log().warning("ScrollView on " + node().path() +
                                  (box ? ": its content has no RectLayout"
                                       : ": no content at \"" + contentPath_ + "\""));
        }
        return std::nullopt;
    }
    auto view = placeOf(*viewport());
    auto place = placeOf(*box);
    auto parent = box->parent() ? placeOf(*box->parent()) : std::nullopt;
    if (!view || !place || !parent) return std::nullopt;
    // The scale is the parent's because the anchored position is counted in the parent's units,
    // while both rectangles are in canvas units.
    return Geometry{view->canvasRect(), place->canvasRect(), layout->pivot(), parent->frame.scale};
}

// The lowest and highest corner at rest. With a view from 0 to 100 and content 300 long this is
// -200 to 0: the far edges meet at -200, the near edges at 0.
std::pair<float, float> ScrollView::range(const Geometry& g, int axis) {
    float viewMin = at(g.view.min(), axis), viewSize = at(g.view.size(), axis);
    float size = at(g.content.size(), axis);
    if (size >= viewSize) return {viewMin + viewSize - size, viewMin};
    // Content smaller than the view rests where its pivot puts it.
    float rest = viewMin + (viewSize - size) * at(g.pivot, axis);
    // Equal ends mean that clamping holds the content at this one spot, and that its normalized
    // position reads 0.
    return {rest, rest};
}

// Shifts by the gap between the wanted and the measured corner, so g must come from the current
// layout; applying an old one would add the same shift twice. A geometry() that returned a value
// also vouches for the content and its layout used here.
void ScrollView::placeContent(const Geometry& g, Vec2 corner) {
    auto* layout = content()->get<RectLayout>();
    Vec2 position = layout->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves(axis)) continue;
        float scale = at(g.unitScale, axis);
        if (scale == 0) continue;
        at(position, axis) += (at(corner, axis) - at(g.content.min(), axis)) / scale;
    }
    layout->setAnchoredPosition(position);
}

// 0 shows the left or bottom end of the content and 1 the right or top end. With a range of -200
// to 0, a corner at -50 gives 0.25.
Vec2 ScrollView::normalizedPosition() const {
    auto g = geometry();
    if (!g) return {};
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        auto [lo, hi] = range(*g, axis);
        if (hi > lo) at(out, axis) = (hi - at(g->content.min(), axis)) / (hi - lo);
    }
    return out;
}

// The inverse of normalizedPosition(): 0.25 over a range of -200 to 0 puts the corner at -50. It
// works on an axis the user cannot scroll too, and a value outside 0 to 1 is not clamped here.
void ScrollView::setNormalized(int axis, float value) {
    // Entries may just have been added: their group must have sized the content first.
    if (auto* system = world().findSystem<CanvasSystem>()) system->refreshLayout();
    auto g = geometry();
    if (!g) return;
    auto [lo, hi] = range(*g, axis);
    auto* layout = content()->get<RectLayout>();
    Vec2 position = layout->anchoredPosition();
    float scale = at(g->unitScale, axis);
    if (scale != 0) {
        float corner = hi - value * (hi - lo);
        at(position, axis) += (corner - at(g->content.min(), axis)) / scale;
    }
    layout->setAnchoredPosition(position);
    // Otherwise leftover coasting would carry the content away from the position just set.
    at(velocity_, axis) = 0;
    reportIfMoved();
}

void ScrollView::setNormalizedPosition(Vec2 position) {
    setNormalized(0, position.x);
    setNormalized(1, position.y);
}

void ScrollView::setHorizontalNormalizedPosition(float x) {
    setNormalized(0, x);
}

void ScrollView::setVerticalNormalizedPosition(float y) {
    setNormalized(1, y);
}

void ScrollView::dragPressed(const PointerEventData&) {
    velocity_ = {};
}

void ScrollView::dragBegin(const PointerEventData& e) {
    auto g = geometry();
    if (!g) return;
    dragging_ = true;
    dragStartPointer_ = e.screen;
    dragStartCorner_ = g->content.min();
    previousCorner_ = dragStartCorner_;
    onDragBegin_.invoke();
}

void ScrollView::drag(const PointerEventData& e) {
    if (!dragging_ || e.pixelsPerUnit <= 0) return;
    auto g = geometry();
    if (!g) return;
    // Measured from the start of the drag rather than from the last frame, so the rubber band's
    // shortening does not build up. At 2 pixels per unit, a pointer 40 pixels further up moves the
    // corner up by 20.
    Vec2 moved = (e.screen - dragStartPointer_) / e.pixelsPerUnit;
    Vec2 corner = dragStartCorner_ + Vec2{moved.x, -moved.y};  // screen y runs down
    for (int axis = 0; axis < 2; ++axis) {
        auto [lo, hi] = range(*g, axis);
        float wanted = at(corner, axis);
        float held = std::clamp(wanted, lo, hi);
        switch (movement_) {
            case Movement::Elastic:
                at(corner, axis) = held + rubberBand(wanted - held, at(g->view.size(), axis));
                break;
            case Movement::Clamped:
                at(corner, axis) = held;
                break;
            case Movement::Unrestricted:
                break;
        }
    }
    placeContent(*g, corner);
}

void ScrollView::dragEnd(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    onDragEnd_.invoke();
}

void ScrollView::onFrame() {
    auto dt = static_cast<float>(time().unscaledDelta);
    // The speed measurement below divides by dt.
    if (dt <= 0) return;
    auto g = geometry();
    if (!g) return;
    Vec2 corner = g->content.min();
    Vec2 next = corner;
    for (int axis = 0; axis < 2; ++axis) {
        float& v = at(velocity_, axis);
        if (!moves(axis)) {
            v = 0;
            continue;
        }
        // The drag has already placed the content, so next stays at the measured corner, which the
        // speed measurement below relies on.
        if (dragging_) continue;
        auto [lo, hi] = range(*g, axis);
        float pos = at(corner, axis);
        float held = std::clamp(pos, lo, hi);
        float& out = at(next, axis);
        // Past an end the spring replaces coasting but takes over its velocity, so a fling runs on
        // a little before it turns back.
        if (movement_ == Movement::Elastic && pos != held) {
            out = springToward(pos, held, v, elasticity_, dt);
            // The spring only ever nears its end; close enough is there.
            if (std::abs(out - held) < 0.01f) {
                out = held;
                v = 0;
            }
        } else if (inertia_) {
            // The rate is the share of speed left after one second, whatever the frame rate: at
            // 0.1, a speed of 1000 falls to 100 in a second.
            v *= std::pow(decelerationRate_, dt);
            if (std::abs(v) < 1) v = 0;
            out = pos + v * dt;
        } else {
            v = 0;
        }
        if (movement_ == Movement::Clamped) {
            float inside = std::clamp(out, lo, hi);
            // Stops a fling dead at the end, so no speed is left pushing against it.
            if (inside != out) v = 0;
            out = inside;
        }
    }
    if (next != corner) placeContent(*g, next);

    if (dragging_ && inertia_ && previousCorner_) {
        // Smoothed, so one jerky frame at release does not fling the list.
        Vec2 measured = (next - *previousCorner_) / dt;
        // A frame of 0.02 s closes a fifth of the gap to the measured speed; from 0.1 s on the
        // measurement is taken whole.
        float blend = std::min(1.0f, dt * 10);
        for (int axis = 0; axis < 2; ++axis) {
            if (!moves(axis)) continue;
            at(velocity_, axis) += (at(measured, axis) - at(velocity_, axis)) * blend;
        }
    }
    // Also kept up to date outside drags; dragBegin() sets it anew, so a drag's first measurement
    // starts from its own corner.
    previousCorner_ = next;
    reportIfMoved();
}

void ScrollView::reportIfMoved() {
    auto g = geometry();
    if (!g) return;
    Vec2 corner = g->content.min();
    // Compares with the last reported corner, not the last frame's, so a slow creep still adds up
    // to a report.
    if (reportedCorner_ && (corner - *reportedCorner_).length() < 1e-4f) return;
    // The first measurement is only a baseline; nothing has moved yet.
    bool first = !reportedCorner_;
    reportedCorner_ = corner;
    if (!first) onValueChanged_.invoke(normalizedPosition());
}

void ScrollView::onStart() {
    // Takes the baseline early, so that the first real move is reported instead of being used up
    // as one.
    if (auto g = geometry()) reportedCorner_ = g->content.min();
}

void ScrollView::onDisable() {
    dragging_ = false;
    velocity_ = {};
    previousCorner_.reset();
}

void ScrollView::configure(const nlohmann::json& data) {
    fields::read(data, "content", contentPath_);
    fields::read(data, "viewport", viewportPath_);
    fields::read(data, "horizontal", horizontal_);
    fields::read(data, "vertical", vertical_);
    fields::readChoice(data, "movementType", movement_,
                       {{"elastic", Movement::Elastic},
                        {"clamped", Movement::Clamped},
                        {"unrestricted", Movement::Unrestricted}});
    fields::read(data, "elasticity", elasticity_);
    fields::read(data, "inertia", inertia_);
    fields::read(data, "decelerationRate", decelerationRate_);
    // Above 1 the content would speed up as it coasts, and a negative base with a fractional
    // exponent gives NaN.
    if (decelerationRate_ < 0 || decelerationRate_ > 1) {
        throw std::invalid_argument("\"decelerationRate\" must be from 0 to 1");
    }
}

}  // namespace engine::ui
