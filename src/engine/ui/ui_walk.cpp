/*
 * Flattens a canvas's tree into a list in drawing order, handing each node's place and the clip
 * from the masks above it down the recursion.
 */
#include "engine/ui/ui_walk.h"

#include "engine/core/node.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

namespace {

void visit(Node& node, const UiPlace& place, const std::optional<Rect>& clip,
           std::vector<UiVisit>& out) {
    Rect rect = place.canvasRect();
    out.push_back({&node, place, rect, clip});
    // A mask narrows the clip for its children; the node's own entry, already added, keeps the
    // outer one.
    std::optional<Rect> inner = clip;
    if (auto* mask = node.get<RectMask>(); mask && mask->enabled()) {
        inner = clip ? clip->intersect(rect) : rect;
    }
    for (Node* child : node.children()) {
        // Skipping a node here drops everything below it as well.
        if (!child->activeSelf() || child->isDestroyed()) continue;
        visit(*child, childPlace(place, *child), inner, out);
    }
}

}  // namespace

std::vector<UiVisit> walkCanvas(const Canvas& canvas, const CanvasView& view) {
    std::vector<UiVisit> out;
    visit(canvas.node(), UiPlace{view.rect(), {}}, std::nullopt, out);
    return out;
}

}  // namespace engine::ui
