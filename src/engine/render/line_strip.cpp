/*
 * Strokes a list of points as one line whose width and tinted colour run from start to end, and
 * reads its settings from JSON.
 */
#include "engine/render/line_strip.h"

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/render/json_fields.h"
#include "engine/render/painter.h"

namespace engine::render {

void LineStrip::draw(Painter& painter) {
    if (points_.empty()) return;
    const std::vector<Vec2>* points = &points_;
    if (!worldSpace_) {
        // Clearing keeps the capacity, so redrawing a line of the same length does not allocate
        // again.
        scratch_.clear();
        for (Vec2 p : points_) scratch_.push_back(node().transformPoint(p));
        points = &scratch_;
    }
    Color tint = materialTint(painter);
    painter.stroke(*points, StrokeStyle{startWidth_, endWidth_, startColor_ * tint,
                                        endColor_ * tint, kFeatherPixels});
}

void LineStrip::configure(const nlohmann::json& data) {
    Drawable::configure(data);
    if (auto it = data.find("points"); it != data.end() && it->is_array()) {
        // An array replaces the old points, even when empty; entries that do not parse are
        // skipped.
        points_.clear();
        for (const auto& p : *it) {
            if (auto v = vec2FromJson(p)) points_.push_back(*v);
        }
    }
    if (auto it = data.find("worldSpace"); it != data.end() && it->is_boolean()) {
        worldSpace_ = it->get<bool>();
    }
    // A missing or non-numeric field leaves the current value in place.
    auto number = [&](const char* key, float& out) {
        if (auto it = data.find(key); it != data.end() && it->is_number()) out = it->get<float>();
    };
    // Stays negative when absent, so both widths are kept.
    float width = -1;
    number("width", width);
    if (width >= 0) setWidth(width);
    // Read after the shared width to override it: width 2 with endWidth 0 tapers from 2 to 0.
    number("startWidth", startWidth_);
    number("endWidth", endWidth_);
    if (auto c = colorField(data, "color")) setColor(*c);
    if (auto c = colorField(data, "startColor")) startColor_ = *c;
    if (auto c = colorField(data, "endColor")) endColor_ = *c;
}

}  // namespace engine::render
