/*
 * Turns anchors, pivot, position and size delta into a rectangle inside a given parent, and back
 * again. The functions that take a parent are plain arithmetic on it; size(), setSize() and
 * canvasRect() first look up where the node or its parent now lies in the tree and then rely on
 * them.
 */
#include "engine/ui/rect_layout.h"

#include "engine/core/node.h"
#include "engine/ui/json_fields.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

namespace {

struct AnchorArea {
    Vec2 min, max;
};

AnchorArea anchorArea(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax) {
    return {{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height},
            {parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height}};
}

}  // namespace

Rect RectLayout::resolve(const Rect& parent) const {
    AnchorArea area = anchorArea(parent, anchorMin_, anchorMax_);
    // The delta may be negative: anchors 0 to 1 in a parent 300 wide at x 0 with a delta of -20
    // give a width of 280, and a centred pivot at 150 puts the left edge at 10.
    Vec2 size = area.max - area.min + sizeDelta_;
    Vec2 pivotAt = pivotPoint(parent);
    return {pivotAt.x - size.x * pivot_.x, pivotAt.y - size.y * pivot_.y, size.x, size.y};
}

Vec2 RectLayout::pivotPoint(const Rect& parent) const {
    AnchorArea area = anchorArea(parent, anchorMin_, anchorMax_);
    Vec2 span = area.max - area.min;
    // The pivot fraction also picks the point within the anchor area; with equal anchors the span
    // is zero and that point is the anchor itself.
    return area.min + Vec2{span.x * pivot_.x, span.y * pivot_.y} + anchoredPosition_;
}

// Solves resolve() backwards: the size delta is what the anchor area lacks, and the position is
// what separates the target's pivot from the area's.
void RectLayout::setRectIn(const Rect& parent, const Rect& target) {
    AnchorArea area = anchorArea(parent, anchorMin_, anchorMax_);
    Vec2 span = area.max - area.min;
    sizeDelta_ = target.size() - span;
    Vec2 targetPivot = target.min() + Vec2{target.width * pivot_.x, target.height * pivot_.y};
    anchoredPosition_ = targetPivot - (area.min + Vec2{span.x * pivot_.x, span.y * pivot_.y});
}

void RectLayout::setSizeIn(const Rect& parent, Vec2 size) {
    AnchorArea area = anchorArea(parent, anchorMin_, anchorMax_);
    sizeDelta_ = size - (area.max - area.min);
}

Vec2 RectLayout::size() const {
    const Node* parent = node().parent();
    auto place = parent ? placeOf(*parent) : std::nullopt;
    return place ? resolve(place->rect).size() : Vec2{};
}

void RectLayout::setSize(Vec2 size) {
    const Node* parent = node().parent();
    if (auto place = parent ? placeOf(*parent) : std::nullopt) setSizeIn(place->rect, size);
}

Rect RectLayout::canvasRect() const {
    auto place = placeOf(node());
    return place ? place->canvasRect() : Rect{};
}

void RectLayout::configure(const nlohmann::json& data) {
    fields::read(data, "anchorMin", anchorMin_);
    fields::read(data, "anchorMax", anchorMax_);
    fields::read(data, "pivot", pivot_);
    fields::read(data, "anchoredPosition", anchoredPosition_);
    fields::read(data, "sizeDelta", sizeDelta_);
}

}  // namespace engine::ui
