#include "engine/ui/ui_tree.h"

#include <vector>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"

namespace engine::ui {

Canvas* rootCanvasOf(const Node& node) {
    Canvas* found = nullptr;
    for (const Node* n = &node; n; n = n->parent()) {
        if (auto* c = n->get<Canvas>(); c && c->enabled()) found = c;
    }
    return found;
}

UiPlace childPlace(const UiPlace& parent, const Node& child) {
    Rect rect = parent.rect;
    Vec2 pivot = rect.center();
    if (const auto* layout = child.get<RectLayout>()) {
        rect = layout->resolve(parent.rect);
        pivot = layout->pivotPoint(parent.rect);
    }
    Vec2 offset = child.localPosition().xy();
    rect.x += offset.x;
    rect.y += offset.y;
    pivot += offset;

    // Scaling around the pivot: canvas = parent(pivot + s * (p - pivot)).
    Vec2 s = child.localScale().xy();
    UiPlace place;
    place.rect = rect;
    place.frame.scale = {parent.frame.scale.x * s.x, parent.frame.scale.y * s.y};
    float turn = child.localRotation();
    if (parent.frame.rotation == 0 && turn == 0) {
        place.frame.origin = parent.frame.apply(Vec2{pivot.x * (1 - s.x), pivot.y * (1 - s.y)});
        return place;
    }
    // Turning about the pivot as well: canvas = parent(pivot) + R(s * (p - pivot)), which
    // keeps the frame's form (move, turn, scale) when the parent's scale is even; under an
    // uneven parent scale a turned child stays a rectangle rather than shearing.
    place.frame.rotation = parent.frame.rotation + turn;
    Vec2 scaledPivot{pivot.x * place.frame.scale.x, pivot.y * place.frame.scale.y};
    place.frame.origin = parent.frame.apply(pivot) - place.frame.turn(scaledPivot);
    return place;
}

std::optional<UiPlace> placeOf(const Node& node) {
    Canvas* canvas = rootCanvasOf(node);
    if (!canvas) return std::nullopt;
    std::vector<const Node*> chain;
    for (const Node* n = &node; n != &canvas->node(); n = n->parent()) chain.push_back(n);
    UiPlace place{canvas->view().rect(), {}};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) place = childPlace(place, **it);
    return place;
}

}  // namespace engine::ui
