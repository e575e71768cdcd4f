#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/render/drawable.h"
#include "engine/render/liquid_field.h"

namespace engine::render {

// Draws many small bodies as one liquid: a smooth surface in the body colour where drops
// are, merging where they come close, with a rim of the edge colour around the whole mass
// (see LiquidField). A lone drop shows about as a disc of the edge colour, edgeScale drop
// radii wide, under one of the body colour, bodyScale radii wide.
//
// JSON: "tags" (names of the tags whose nodes it draws), "radius" (of one drop, world
// units), "edgeScale" / "bodyScale" (outline radius over drop radius), "edgeColor",
// "bodyColor", plus the shared drawable fields; the material's tint colours both.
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

    // The grid of the last draw, for tests and measurements.
    const LiquidField& field() const { return field_; }

  private:
    void gather(const Painter& painter);

    // Kept from frame to frame so that drawing allocates nothing once they have grown.
    std::vector<Node*> found_;
    std::vector<Vec2> pixels_;
    Mesh mesh_;
    LiquidField field_;
};

}  // namespace engine::render
