/*
 * Works out how many pixels a canvas unit covers and keeps the canvas registered with the world's
 * CanvasSystem while it is enabled. view() takes the screen size from that system and passes it
 * through viewFor to scaleFor. Setters ignore or clamp bad settings while configure throws, and
 * both keep reference_ above zero because scaleFor divides by it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/json_fields.h"

namespace engine::ui {

void Canvas::setReferenceResolution(Vec2 size) {
    if (size.x > 0 && size.y > 0) reference_ = size;
}

void Canvas::setMatch(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::scaleFor(Vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    // Blending the logarithms keeps a half-way match fair: a screen twice as wide and
    // half as tall as the reference gets scale 1, not 1.25.
    float byWidth = std::log2(screen.x / reference_.x);
    float byHeight = std::log2(screen.y / reference_.y);
    // With reference 750x1334, a 1500x1334 screen gives logs 1 and 0; match 0.5 blends them to
    // 0.5, a scale of about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

CanvasView Canvas::view() const {
    const auto* system = world().findSystem<CanvasSystem>();
    return viewFor(system ? system->screenSize() : reference_);
}

bool Canvas::isRoot() const {
    for (const Node* n = node().parent(); n; n = n->parent()) {
        // A disabled canvas higher up does not count, so the one below it acts as a root.
        if (const auto* c = n->get<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

void Canvas::configure(const nlohmann::json& data) {
    // Read into a copy, so a rejected size leaves reference_ unchanged.
    Vec2 reference = reference_;
    fields::read(data, "referenceResolution", reference);
    if (reference.x <= 0 || reference.y <= 0) {
        throw std::invalid_argument("\"referenceResolution\" must be two sizes above 0");
    }
    reference_ = reference;
    float match = match_;
    fields::read(data, "match", match);
    if (match < 0 || match > 1) throw std::invalid_argument("\"match\" must be from 0 to 1");
    match_ = match;
    fields::read(data, "sortingOrder", sortingOrder_);
}

void Canvas::onEnable() {
    if (auto* system = world().findSystem<CanvasSystem>()) system->attach(this);
}

void Canvas::onDisable() {
    if (auto* system = world().findSystem<CanvasSystem>()) system->detach(this);
}

}  // namespace engine::ui
