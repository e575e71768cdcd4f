#include "game/level/hint_script.h"

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/line_strip.h"

void HintScript::onCreate() {
    line = node().get<engine::render::LineStrip>();
}

void HintScript::onFrame() {
    if (!line) return;
    std::vector<engine::Vec2> points;
    for (engine::Node* child : node().children()) {
        // Only markers give points: a label's slot left unwritten would pull the drawing
        // to wherever the strip's last value happened to be.
        if (child->name().find("Num") != std::string::npos) continue;
        engine::Vec2 at = child->position().xy();
        points.push_back(line->worldSpace() ? at : node().inverseTransformPoint(at));
    }
    if (points.empty()) return;
    line->setPoints(std::move(points));
}
