#pragma once

#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/vertex.h"

namespace engine::render {

// Fills the inside of closed loops, counted even-odd (a loop inside another is a hole), as
// trapezoids between pairs of the loops' edges: a trapezoid runs on while both its edges
// do, so a loop of n points costs about n of them, however large the inside.
class LoopFill {
  public:
    void clear() { edges_.clear(); }
    void addLoop(std::span<const Vec2> loop);
    // Appends the trapezoids, in one solid colour, to `out`.
    void fill(Color color, Mesh& out);

  private:
    struct Edge {
        Vec2 top;
        float bottom;
        float slope;  // dx / dy
        float at(float y) const { return top.x + (y - top.y) * slope; }
    };
    struct Open {
        int left, right;
        float top;
    };
    void emit(const Open& t, float bottom, Color color, Mesh& out) const;

    std::vector<Edge> edges_;
    std::vector<int> byTop_;
    std::vector<float> ys_;
    std::vector<int> active_;
    std::vector<float> x_;
    std::vector<Open> open_, next_;
};

}  // namespace engine::render
