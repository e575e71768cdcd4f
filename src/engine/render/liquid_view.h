#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/render/drawable.h"

namespace engine::render {

// Draws many small bodies as one liquid: each gets a wide disc of the edge colour, then a
// narrower disc of the body colour, all edges before any body, so neighbours' discs merge
// into one surface with a light rim around the whole mass.
//
// JSON: "tags" (names of the tags whose nodes it draws), "radius" (of one drop, world
// units), "edgeScale" / "bodyScale" (disc radius over drop radius), "edgeColor",
// "bodyColor", plus the shared drawable fields.
class LiquidView : public Drawable {
  public:
    std::vector<std::string> tags;
    // Drawn as well as the tagged nodes.
    std::vector<NodeRef> nodes;
    float radius = 0.06f;
    float edgeScale = 1.75f;
    float bodyScale = 1.35f;
    Color edgeColor{0.55f, 0.83f, 0.98f, 1};
    Color bodyColor{0.16f, 0.52f, 0.9f, 1};

    void draw(Painter& painter) override;
    void configure(const nlohmann::json& data) override;

  private:
    std::vector<Vec2> centres() const;
};

}  // namespace engine::render
