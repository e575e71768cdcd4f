#pragma once

#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/liquid_fill.h"
#include "engine/render/liquid_outline.h"
#include "engine/render/shapes.h"
#include "engine/render/vertex.h"
#include "engine/render/view.h"

namespace engine::render {

// How a liquid looks, in target pixels: a lone drop shows a disc of the rim colour out to
// `rimRadius` with a disc of the body colour out to `bodyRadius` on it.
struct LiquidLook {
    float rimRadius = 0;
    float bodyRadius = 0;
    Color rim;
    Color body;
    float feather = kFeatherPixels;
};

// Turns many drops into one surface. Each drop adds a smooth bump to a field sampled on a
// grid of corners a few pixels apart; the surface is where the field is high enough, the
// rim colour from one level up, the body colour from a higher one. Bumps of neighbours add
// up, so drops that come close merge with a smooth waist and a row of them becomes a band,
// and the rim runs around the whole mass rather than around each drop.
//
// Each level's outline is traced through the grid into closed loops and thinned to the
// points a curve needs. A feather (a strip fading to nothing, one feather wide) runs along
// each loop; inside the strips the rim and the body are filled as trapezoids between the
// loops' edges, the rim with the body's loops as holes. So the triangles grow with the
// length of the outline at the scale of its curves, not with the cells it crosses.
class LiquidField {
  public:
    // Field levels of a lone drop at a distance (pixels) from its centre, for the look set by
    // the last build; 0 beyond the kernel's reach.
    float kernelAt(float distance) const;
    float reach() const { return reach_; }

    // Appends the surface of drops at `centres` (target pixels) to `out`. Only the part over
    // `area` is worked on; drops whose bump misses it are left out. The grid never has
    // more than kMaxCells cells: it gets coarser rather than bigger.
    void build(std::span<const Vec2> centres, const LiquidLook& look, const PixelArea& area,
               Mesh& out);

    // The grid and the outlines (of the rim and of the body, at the middle of their
    // feathers) of the last build, for tests and for measuring.
    float cellSize() const { return cell_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    size_t dropsUsed() const { return used_; }
    const Outlines& rimOutline() const { return rimLoops_; }
    const Outlines& bodyOutline() const { return bodyLoops_; }
    // How far the thinned outlines may stray from the traced ones, in pixels.
    static constexpr float kTolerance = 0.25f;

    static constexpr size_t kMaxCells = size_t{1} << 18;

  private:
    void setLook(const LiquidLook& look);
    void setLevels(const LiquidLook& look);
    void splat(Vec2 centre);
    void surface(Mesh& out);
    void strip(const Outlines& loops, Color color, std::vector<Vec2>& inner,
               std::vector<Vec2>& deep, std::vector<size_t>& ends, Mesh& out);

    float reach_ = 0;
    float invReach2_ = 0;
    float rimLevel_ = 0, bodyLevel_ = 0;
    float feather_ = 0;
    bool hasRim_ = false;
    Color rim_, body_;
    float cell_ = 0;
    Vec2 origin_;
    int columns_ = 0, rows_ = 0;
    size_t used_ = 0;
    std::vector<float> corners_;  // (columns_ + 1) × (rows_ + 1), row by row
    Outlines rimLoops_, bodyLoops_;
    // Just outside the inner edges of the strips, loop after loop, where the fills begin; and
    // just inside them, where the rim's fill ends under the body's.
    std::vector<Vec2> rimInner_, bodyInner_, rimDeep_, bodyDeep_;
    std::vector<size_t> rimEnds_, bodyEnds_;
    Mesh rimStrip_, bodyStrip_;
    std::vector<Vec2> offsets_;
    LoopFill fill_;
};

}  // namespace engine::render
