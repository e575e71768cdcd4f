#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine::render {

// A field sampled on a square grid: (columns + 1) × (rows + 1) corners, row by row, `cell`
// pixels apart from `origin`.
struct FieldGrid {
    const float* corners = nullptr;
    int columns = 0, rows = 0;
    Vec2 origin;
    float cell = 1;
};

// Closed outlines, each a loop of points. Every loop runs with the inside on the side of
// (−dy, dx) of its direction (on screen, y down: clockwise round a patch, anticlockwise round
// a hole), so that a normal into the patch needs no guess.
class Outlines {
  public:
    void clear() {
        points_.clear();
        ends_.clear();
    }
    size_t loops() const { return ends_.size(); }
    std::span<const Vec2> loop(size_t k) const {
        size_t from = k == 0 ? 0 : ends_[k - 1];
        return {points_.data() + from, ends_[k] - from};
    }
    size_t points() const { return points_.size(); }

    // Where the field crosses `level`, found along the grid's edges (placed by the cube root
    // of the field, which near a drop falls off almost linearly) and chained cell by cell
    // into loops. Beyond the grid the field counts as nothing, so every loop closes: where
    // the field is still above the level at the grid's edge, the loop runs `margin` outside.
    void trace(const FieldGrid& grid, float level, float margin);
    // Drops the points whose removal moves no part of a loop by more than `tolerance` pixels.
    void simplify(float tolerance);

  private:
    struct Segment {
        Vec2 from;
        int toEdge;
        bool used;
    };
    std::vector<Vec2> points_;
    std::vector<size_t> ends_;
    // Kept from frame to frame: the segment that starts on each grid edge (−1 for none).
    std::vector<int> startingOn_;
    std::vector<int> touched_;
    std::vector<Segment> segments_;
    std::vector<char> keep_;
    std::vector<std::pair<size_t, size_t>> stack_;
};

}  // namespace engine::render
