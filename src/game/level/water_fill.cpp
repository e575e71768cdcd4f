#include "game/level/water_fill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/platform/log.h"

void WaterFill::configure(const nlohmann::json& data) {
    Component::configure(data);
    count = data.value("count", count);
    radius = data.value("radius", radius);
    innerRadius = data.value("innerRadius", innerRadius);
    particleTemplate = data.value("template", particleTemplate);
    if (auto c = data.find("center"); c != data.end() && c->is_array() && c->size() == 2 &&
                                      (*c)[0].is_number() && (*c)[1].is_number()) {
        center = {(*c)[0].get<float>(), (*c)[1].get<float>()};
    }
}

std::vector<engine::Vec2> WaterFill::Layout(int count, float radius, float inner) {
    std::vector<engine::Vec2> out;
    float reach = inner - radius;  // the farthest a centre may lie from the bubble's
    if (count <= 0 || radius <= 0 || reach < 0) return out;
    float step = 2 * radius * (1 + kGap);
    float rowStep = step * std::sqrt(3.0f) / 2;
    int rows = static_cast<int>(std::floor(reach / rowStep));
    for (int row = -rows; row <= rows && static_cast<int>(out.size()) < count; ++row) {
        float y = static_cast<float>(row) * rowStep;
        float halfWidth = std::sqrt(std::max(0.0f, reach * reach - y * y));
        // Every other row shifts by half a step: the hexagonal packing.
        float shift = (row & 1) != 0 ? step / 2 : 0;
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
    if (static_cast<int>(spots.size()) < count) {
        world().log().warning(node().path() + ": WaterFill fits only " +
                              std::to_string(spots.size()) + " of " + std::to_string(count) +
                              " particles in the bubble");
    }
    for (engine::Vec2 spot : spots) {
        engine::Node* particle = world().instantiate(particleTemplate);
        if (!particle) return;  // the missing template is reported already
        engine::Vec2 at = node().transformPoint(center + spot);
        if (auto* body = particle->get<engine::physics::Body>()) {
            body->setPosition(at);
        } else {
            particle->setPosition({at.x, at.y, particle->position().z});
        }
        particles_.push_back(particle->ref());
    }
}
