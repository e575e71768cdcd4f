/*
 * Gathers the positions of tagged and listed nodes on every draw, turns them into pixel points and
 * has the field build one mesh from them. That mesh goes to the painter without a texture, so its
 * colours come from the look alone. The point lists are refilled each time, so moved or destroyed
 * nodes need no bookkeeping here.
 */
#include "engine/render/liquid_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/json_fields.h"
#include "engine/render/painter.h"

namespace engine::render {

void LiquidView::gather(const Painter& painter) {
    found_.clear();
    for (size_t t = 0; t < tags.size(); ++t) {
        // A tag listed twice would draw its drops twice, which thickens them.
        if (std::find(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(t), tags[t]) !=
            tags.begin() + static_cast<std::ptrdiff_t>(t)) {
            continue;
        }
        world().collectWithTag(tags[t], found_);
    }
    for (const NodeRef& ref : nodes) {
        Node* n = ref.get();
        if (!n || n->isDestroyed() || !n->activeInHierarchy()) continue;
        // Nodes with a listed tag are left to the search above; a second point on the same spot
        // would thicken the drop.
        if (std::find(tags.begin(), tags.end(), n->tag()) != tags.end()) continue;
        found_.push_back(n);
    }
    pixels_.clear();
    for (const Node* n : found_) pixels_.push_back(painter.toPixels(n->position().xy()));
}

void LiquidView::draw(Painter& painter) {
    gather(painter);
    Color tint = materialTint(painter);
    // Drop radius in pixels: 0.06 units at 100 pixels a unit is 6, which makes the edge radius
    // 10.5 and the body radius 8.1.
    float scale = radius * painter.view().pixelsPerUnit;
    LiquidLook look{scale * edgeScale, scale * bodyScale, edgeColor * tint, bodyColor * tint};
    mesh_.clear();
    field_.build(pixels_, look, painter.view().viewport, mesh_);
    painter.drawMesh(nullptr, mesh_);
}

void LiquidView::configure(const nlohmann::json& data) {
    Drawable::configure(data);
    if (auto t = data.find("tags"); t != data.end() && t->is_array()) {
        // A given list replaces the old one, so an empty array leaves just `nodes` to draw.
        tags.clear();
        for (const auto& tag : *t) {
            if (tag.is_string()) tags.push_back(tag.get<std::string>());
        }
    }
    radius = data.value("radius", radius);
    edgeScale = data.value("edgeScale", edgeScale);
    bodyScale = data.value("bodyScale", bodyScale);
    if (auto c = colorField(data, "edgeColor")) edgeColor = *c;
    if (auto c = colorField(data, "bodyColor")) bodyColor = *c;
}

}  // namespace engine::render
