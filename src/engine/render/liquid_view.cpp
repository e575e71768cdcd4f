#include "engine/render/liquid_view.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/json_fields.h"
#include "engine/render/painter.h"

namespace engine::render {

std::vector<Vec2> LiquidView::centres() const {
    std::vector<Vec2> out;
    auto take = [&out](const Node* n) {
        if (n && n->activeInHierarchy() && !n->isDestroyed()) out.push_back(n->position().xy());
    };
    for (const std::string& tag : tags) {
        for (Node* n : world().findAllWithTag(tag)) take(n);
    }
    for (const NodeRef& ref : nodes) take(ref.get());
    return out;
}

void LiquidView::draw(Painter& painter) {
    std::vector<Vec2> at = centres();
    Color tint = materialTint(painter);
    for (Vec2 c : at) painter.fillCircle(c, radius * edgeScale, edgeColor * tint);
    for (Vec2 c : at) painter.fillCircle(c, radius * bodyScale, bodyColor * tint);
}

void LiquidView::configure(const nlohmann::json& data) {
    Drawable::configure(data);
    if (auto t = data.find("tags"); t != data.end() && t->is_array()) {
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
