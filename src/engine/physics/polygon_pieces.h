#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::physics {

// Box2D takes convex pieces of up to this many points.
constexpr int kMaxPieceVertices = 8;
// Outlines longer than this are refused rather than cut (cutting is quadratic).
constexpr int kMaxOutlinePoints = 256;

struct PolygonPieces {
    std::vector<std::vector<Vec2>> pieces;  // convex, counter-clockwise, 3..8 points each
    std::string problem;                    // why the outline was refused; empty when it was not
};

// Cuts a simple outline (either winding, no repeated closing point needed) into convex pieces:
// a convex one into fans of up to eight points, a concave one by ear clipping, with
// neighbouring triangles merged back while they stay convex. Repeated and in-line points are
// dropped first. Outlines that cross themselves or enclose no area are refused.
PolygonPieces convexPieces(const std::vector<Vec2>& outline);

}  // namespace engine::physics
