/*
 * Walks the drawing order backwards, canvases first and then the visits in each, and returns at
 * the first match. The point is converted anew for each canvas, since each has its own view.
 */
#include "engine/ui/hit_test.h"

#include "engine/core/node.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_walk.h"

namespace engine::ui {

namespace {

// Either graphic is enough: a text still catches when the image beside it does not.
bool catchesPointer(const Node& node) {
    auto catches = [](const Graphic* g) {
        return g && g->isActiveAndEnabled() && g->raycastTarget();
    };
    return catches(node.get<Image>()) || catches(node.get<Text>());
}

}  // namespace

UiHit hitTest(const CanvasSystem& system, Vec2 screen) {
    auto canvases = system.rootCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        CanvasView view = system.viewOf(**c);
        Vec2 point = view.toCanvas(screen);
        auto visits = walkCanvas(**c, view);
        for (auto v = visits.rbegin(); v != visits.rend(); ++v) {
            if (v->clip && !v->clip->contains(point)) continue;
            if (v->rect.contains(point) && catchesPointer(*v->node)) return {v->node, *c, view};
        }
    }
    return {};
}

}  // namespace engine::ui
