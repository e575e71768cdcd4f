/*
 * Keeps the list of enabled canvases, orders the root ones for drawing and lays out their trees.
 * Canvases enter and leave through attach and detach, and the list holds plain pointers, so a
 * canvas must be detached before it is destroyed. Layout starts from each root's screen-sized
 * rectangle and passes places down from parent to child.
 */
#include "engine/ui/canvas_system.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

namespace {

// Sibling indices from the root down: comparing two of these orders nodes the way a
// depth-first walk of the scene meets them.
std::vector<size_t> treeOrder(const Node& node) {
    std::vector<size_t> order;
    for (const Node* n = &node; n; n = n->parent()) order.push_back(n->siblingIndex());
    std::reverse(order.begin(), order.end());
    return order;
}

void fitGroups(Node& node, const UiPlace& place) {
    for (Node* child : node.children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        UiPlace childAt = childPlace(place, *child);
        // Recursing first settles inner group sizes before the outer group measures them. Only
        // children are fitted, so a group on the canvas node itself keeps the screen's rectangle.
        fitGroups(*child, childAt);
        if (auto* group = child->get<LayoutGroup>(); group && group->enabled()) {
            group->fitToChildren(place.rect);
        }
    }
}

void placeChildren(Node& node, const UiPlace& place) {
    if (auto* group = node.get<LayoutGroup>(); group && group->enabled()) {
        // Runs before the loop, because childPlace must read the positions this group has just
        // given its children.
        group->placeChildren(place.rect);
    }
    for (Node* child : node.children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        placeChildren(*child, childPlace(place, *child));
    }
}

}  // namespace

void CanvasSystem::setScreenSize(Vec2 pixels) {
    // A zero or negative size, on either axis, keeps the last usable one.
    if (pixels.x > 0 && pixels.y > 0) screen_ = pixels;
}

std::vector<Canvas*> CanvasSystem::rootCanvases() const {
    std::vector<std::pair<Canvas*, std::vector<size_t>>> roots;
    for (Canvas* c : canvases_) {
        // The path is built once per canvas, so sorting does not climb the tree at each
        // comparison.
        if (c->isActiveAndEnabled() && c->isRoot()) roots.emplace_back(c, treeOrder(c->node()));
    }
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder() != b.first->sortingOrder()) {
            return a.first->sortingOrder() < b.first->sortingOrder();
        }
        // Paths compare element by element, a prefix first: {0, 1} comes before {0, 1, 0}, which
        // comes before {0, 2}, so parents precede their descendants.
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (auto& r : roots) out.push_back(r.first);
    return out;
}

std::optional<ScreenRect> CanvasSystem::screenRectOf(const Node& node) const {
    Canvas* canvas = rootCanvasOf(node);
    auto place = placeOf(node);
    if (!canvas || !place) return std::nullopt;
    // For a turned node this is the upright box around its corners.
    return viewOf(*canvas).toScreen(place->canvasRect());
}

void CanvasSystem::refreshLayout() {
    for (Canvas* canvas : rootCanvases()) {
        // A 1500x2668 screen with the default reference has scale 2, so the root rectangle is
        // 750x1334 units.
        UiPlace root{viewOf(*canvas).rect(), {}};
        fitGroups(canvas->node(), root);
        placeChildren(canvas->node(), root);
    }
}

void CanvasSystem::attach(Canvas* canvas) {
    // Keeps one entry per canvas, so a repeated attach cannot make it appear twice in the drawing
    // order.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
        canvases_.push_back(canvas);
    }
}

void CanvasSystem::detach(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

}  // namespace engine::ui
