/*
 * Redraws a two-point line each frame from this object to the finger or to its previous sibling.
 */
#include "game/level/line_rend_parent.h"

#include "engine/core/node.h"
#include "engine/render/line_strip.h"
#include "game/level/pointer_access.h"

void LineRendParent::onStart() {
    lines = node().get<engine::render::LineStrip>();
    if (!lines) lines = node().add<engine::render::LineStrip>();
    // Both end points are world positions, so the strip must not apply the node's own transform to
    // them.
    lines->setWorldSpace(true);
}

void LineRendParent::onFrame() {
    if (!lines) return;
    engine::Vec2 from = node().position().xy();
    engine::Vec2 to = from;
    if (node().name() == "PreDictLine") {
        to = PointerWorldPosition(world());
    } else {
        size_t index = node().siblingIndex();
        // Sibling order decides the connections: child 3 joins child 2, so reordering the children
        // rewires the lines.
        engine::Node* parent = node().parent();
        // The first child has no previous sibling; the line then stays a point.
        if (parent && index > 0) to = parent->child(index - 1)->position().xy();
        lines->setOrder(3);
    }
    lines->setPoints({from, to});
}
