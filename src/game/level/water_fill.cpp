/*
 * Reads and checks the fill's settings, computes where the particles fit inside a circle, and
 * creates one particle at each spot. configure validates the JSON, Layout is pure geometry around
 * the origin, and onCreate joins the two by moving each spot to the configured centre and then
 * into world space. The settings are used once, at creation, so changing them later moves no
 * particle.
 */
#include "game/level/water_fill.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/platform/log.h"

namespace {

// The field as a double within [low, high], or the fallback when absent; throws naming the
// field and its value otherwise (the scene builder reports it with the file and object).
double number(const nlohmann::json& data, const char* key, double fallback, double low,
              double high) {
    auto v = data.find(key);
    if (v == data.end()) return fallback;
    if (!v->is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
    double d = v->get<double>();
    // The finite test is needed besides the range: NaN compares false with both limits and would
    // pass.
    if (!std::isfinite(d) || d < low || d > high) {
        std::ostringstream text;
        text << "\"" << key << "\" is " << v->dump() << ", outside " << low << " to " << high;
        throw std::invalid_argument(text.str());
    }
    return d;
}

// Same checks as number, for one element of an array and with a limit that applies to both signs.
double coordinate(const nlohmann::json& list, size_t index, const char* key, double limit) {
    const nlohmann::json& e = list[index];
    if (!e.is_number()) throw std::invalid_argument(std::string("\"") + key + "\" must be [x, y]");
    double d = e.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) {
        std::ostringstream text;
        text << "\"" << key << "\" holds " << e.dump() << ", beyond the limit of " << limit;
        throw std::invalid_argument(text.str());
    }
    return d;
}

}  // namespace

void WaterFill::configure(const nlohmann::json& data) {
    Component::configure(data);
    // Everything is checked before anything is kept, so a refused entry changes nothing.
    double newCount = number(data, "count", count, 0, kMaxCount);
    if (newCount != std::floor(newCount)) {
        // Reading the key directly is fine here: the fallback is a whole number, so a fraction can
        // only come from a "count" that is present.
        throw std::invalid_argument("\"count\" must be a whole number, not " +
                                    data["count"].dump());
    }
    double newRadius = number(data, "radius", radius, kMinRadius, kMaxReach);
    double newInner = number(data, "innerRadius", innerRadius, 0, kMaxReach);
    engine::Vec2 newCenter = center;
    if (auto c = data.find("center"); c != data.end() && c->is_array() && c->size() == 2) {
        newCenter = {static_cast<float>(coordinate(*c, 0, "center", kMaxReach)),
                     static_cast<float>(coordinate(*c, 1, "center", kMaxReach))};
    }
    std::string newTemplate = data.value("template", particleTemplate);
    count = static_cast<int>(newCount);
    radius = static_cast<float>(newRadius);
    innerRadius = static_cast<float>(newInner);
    center = newCenter;
    particleTemplate = std::move(newTemplate);
}

// With the defaults, reach is 0.77, step 0.1224 and rowStep about 0.106, so rows is 7 and the
// lowest row lies at y = -0.742. A bubble smaller than one particle gives an empty list.
std::vector<engine::Vec2> WaterFill::Layout(int count, float radius, float inner) {
    std::vector<engine::Vec2> out;
    float reach = inner - radius;  // the farthest a centre may lie from the bubble's
    if (count <= 0 || radius <= 0 || reach < 0) return out;
    float step = 2 * radius * (1 + kGap);
    float rowStep = step * std::sqrt(3.0f) / 2;
    int rows = static_cast<int>(std::floor(reach / rowStep));
    for (int row = -rows; row <= rows && static_cast<int>(out.size()) < count; ++row) {
        float y = static_cast<float>(row) * rowStep;
        // Clamped because rounding could push the difference just below zero in an outermost row,
        // and the root would then be NaN.
        float halfWidth = std::sqrt(std::max(0.0f, reach * reach - y * y));
        // Every other row shifts by half a step: the hexagonal packing.
        float shift = (row & 1) != 0 ? step / 2 : 0;
        // The leftmost grid index still inside the circle. In the default lowest row halfWidth is
        // about 0.206 and shift 0.0612, so first is -2 and four centres fit, from x = -0.1836 to
        // 0.1836.
        int first = static_cast<int>(std::ceil((-halfWidth - shift) / step));
        for (int i = first; static_cast<int>(out.size()) < count; ++i) {
            float x = static_cast<float>(i) * step + shift;
            if (x > halfWidth) break;
            out.push_back({x, y});
        }
    }
    return out;
}

void WaterFill::onCreate() {
    std::vector<engine::Vec2> spots = Layout(count, radius, innerRadius);
    // Too small a bubble is only a warning; the particles that do fit are still made.
    if (static_cast<int>(spots.size()) < count) {
        world().log().warning(node().path() + ": WaterFill fits only " +
                              std::to_string(spots.size()) + " of " + std::to_string(count) +
                              " particles in the bubble");
    }
    for (engine::Vec2 spot : spots) {
        engine::Node* particle = world().instantiate(particleTemplate);
        if (!particle) return;  // the missing template is reported already
        engine::Vec2 at = node().transformPoint(center + spot);
        // A particle with a physics body is placed through the body; one without is placed through
        // its node, keeping the z of its template.
        if (auto* body = particle->get<engine::physics::Body>()) {
            body->setPosition(at);
        } else {
            particle->setPosition({at.x, at.y, particle->position().z});
        }
        particles_.push_back(particle->ref());
    }
}
