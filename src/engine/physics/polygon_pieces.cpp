/*
 * Cuts an outline into convex, counter-clockwise pieces small enough for Box2D, or says why it
 * cannot. The outline is cleaned first, then checked for crossings and area, then turned
 * counter-clockwise; the later steps rely on that order and winding. A convex outline is split
 * into fans, while others are cut into triangles that are merged greedily. Pieces hold indices
 * into the cleaned outline until the very end, which lets merging recognise shared edges by
 * comparing integers.
 */
#include "engine/physics/polygon_pieces.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Points closer than this are one point (Box2D would weld them and may then fail).
constexpr float kWeld = 0.006f;
// Applied to the whole outline and again to each finished piece.
constexpr float kMinArea = 1e-5f;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
float signedArea(const std::vector<Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) twice += cross(p[i], p[(i + 1) % p.size()]);
    return twice * 0.5f;
}

// Turn at b going a → b → c, scaled so that the tolerance does not depend on edge lengths.
bool turnsLeft(Vec2 a, Vec2 b, Vec2 c) {
    // Dividing the cross product by both lengths would give the sine of the turn, so this asks for
    // a sine above 1e-6. A straight corner is not a left turn.
    Vec2 u = b - a, v = c - b;
    return cross(u, v) > 1e-6f * u.length() * v.length();
}

// Also true when the path doubles back on itself, since the cross product is zero there too;
// cleaned() therefore removes the tips of zero-width spikes.
bool inLine(Vec2 a, Vec2 b, Vec2 c) {
    Vec2 u = b - a, v = c - b;
    return std::fabs(cross(u, v)) <= 1e-6f * u.length() * v.length();
}

std::vector<Vec2> cleaned(const std::vector<Vec2>& outline) {
    std::vector<Vec2> p;
    for (Vec2 v : outline) {
        // Distance is measured from the last point kept, not the last one read. With points at x =
        // 0, 0.004 and 0.008, the second is dropped and the third stays.
        if (p.empty() || distance(p.back(), v) >= kWeld) p.push_back(v);
    }
    while (p.size() > 1 && distance(p.front(), p.back()) < kWeld) p.pop_back();
    bool changed = true;
    // Removing a point gives its neighbours new corners, and the loop steps past the point that
    // slid into slot i. Passes repeat until one removes nothing. A fully straight outline ends
    // with two points, which convexPieces() refuses.
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            size_t n = p.size();
            if (inLine(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return p;
}

// Each d is the side of one segment's line on which an end of the other lies. Opposite signs for
// both pairs mean a proper crossing; a zero means an end lies on the line, and then the bounds
// decide whether it touches the segment.
bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto side = [](Vec2 p, Vec2 q, Vec2 r) { return cross(q - p, r - p); };
    float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto onSegment = [](Vec2 p, Vec2 q, Vec2 r) {  // r on pq, given collinear
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
               std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) ||
           (d3 == 0 && onSegment(a, b, c)) || (d4 == 0 && onSegment(a, b, d));
}

bool crossesItself(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // The last edge ends at point 0, so edges 0 and n - 1 are neighbours as well. In a
            // triangle all edges are neighbours, so it never counts as crossing.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
            if (segmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    }
    return false;
}

// Expects counter-clockwise order; a clockwise outline would fail at its first corner. Left turns
// alone would also accept an outline winding round twice, which crossesItself() has ruled out by
// now.
bool isConvex(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        if (!turnsLeft(p[i], p[(i + 1) % n], p[(i + 2) % n])) return false;
    }
    return true;
}

using Piece = std::vector<int>;  // indices into the cleaned outline

bool pieceConvex(const Piece& piece, const std::vector<Vec2>& p) {
    size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        if (!turnsLeft(p[piece[i]], p[piece[(i + 1) % n]], p[piece[(i + 2) % n]])) return false;
    }
    return true;
}

// All fans start at point 0, and neighbouring ones share a diagonal from it. Ten points give
// {0,1,...,7} and then {0,7,8,9}: the second starts at 7, where the first ended, so no gap is
// left. Valid for convex outlines, where these diagonals stay inside.
std::vector<Piece> fans(const std::vector<Vec2>& p) {
    std::vector<Piece> out;
    int n = static_cast<int>(p.size());
    for (int i = 1; i < n - 1;) {
        int j = std::min(i + kMaxPieceVertices - 2, n - 1);
        Piece piece{0};
        for (int k = i; k <= j; ++k) piece.push_back(k);
        out.push_back(std::move(piece));
        i = j;
    }
    return out;
}

// Needs a, b, c counter-clockwise. Points on the border count as inside, so an ear whose cut would
// run through another corner is blocked.
bool insideTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, q - a) >= 0 && cross(c - b, q - b) >= 0 && cross(a - c, q - c) >= 0;
}

// Cuts off one corner at a time, leaving n - 2 triangles for n points. A corner can go if it turns
// left and its triangle holds no other remaining point. On failure, out keeps the triangles found
// so far, and the caller must drop them.
bool earClip(const std::vector<Vec2>& p, std::vector<Piece>& out) {
    std::vector<int> left(p.size());
    for (size_t i = 0; i < p.size(); ++i) left[i] = static_cast<int>(i);
    while (left.size() > 3) {
        size_t m = left.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            int a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
            if (!turnsLeft(p[a], p[b], p[c])) continue;
            bool blocked = false;
            for (int k : left) {
                if (k == a || k == b || k == c) continue;
                if (insideTriangle(p[k], p[a], p[b], p[c])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            out.push_back({a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A full round without an ear would repeat forever, so give up here.
        if (!clipped) return false;
    }
    out.push_back(left);
    return true;
}

// Joins two pieces across a shared edge when the result is convex and small enough.
bool tryMerge(const Piece& a, const Piece& b, const std::vector<Vec2>& p, Piece& merged) {
    // The two ends of the shared edge occur in both pieces but are kept once, hence the - 2.
    if (a.size() + b.size() - 2 > static_cast<size_t>(kMaxPieceVertices)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        int u = a[i], v = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            // Both pieces run counter-clockwise, so the shared edge has opposite directions in
            // them. For {0,1,2} and {0,2,3} it is 2→0 in the first and 0→2 in the second, and the
            // result is {0,1,2,3}.
            if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
            // a from v round to u, then b's points strictly between u and v.
            merged.clear();
            for (size_t k = 0; k < a.size(); ++k) merged.push_back(a[(i + 1 + k) % a.size()]);
            for (size_t k = 2; k < b.size(); ++k) merged.push_back(b[(j + k) % b.size()]);
            // A corner that became straight fails here too, because pieceConvex() wants strict
            // left turns.
            return pieceConvex(merged, p);
        }
    }
    return false;
}

void mergePieces(std::vector<Piece>& pieces, const std::vector<Vec2>& p) {
    Piece merged;
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < pieces.size() && !again; ++i) {
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                if (tryMerge(pieces[i], pieces[j], p, merged)) {
                    pieces[i] = merged;
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    // The scan starts over because the grown piece may now fit ones already
                    // passed. Each merge removes one piece, so this ends.
                    again = true;
                    break;
                }
            }
        }
    }
}

}  // namespace

PolygonPieces convexPieces(const std::vector<Vec2>& outline) {
    PolygonPieces result;
    // Counts the raw points, so repeated ones use up the limit too.
    if (outline.size() > static_cast<size_t>(kMaxOutlinePoints)) {
        // Problem texts start with a verb, because the collider puts "the outline of N points" in
        // front of them.
        result.problem = "has more than " + std::to_string(kMaxOutlinePoints) + " points";
        return result;
    }
    // Cleaning must come before the crossing test: a repeated closing point would make edges that
    // are not neighbours touch, and look like a crossing.
    std::vector<Vec2> p = cleaned(outline);
    if (p.size() < 3) {
        result.problem = "needs at least three points apart from each other and not in one line";
        return result;
    }
    if (crossesItself(p)) {
        result.problem = "crosses itself";
        return result;
    }
    float area = signedArea(p);
    if (std::fabs(area) < kMinArea) {
        result.problem = "encloses no area";
        return result;
    }
    // From here on the tests for left turns, ears and triangles assume counter-clockwise order.
    if (area < 0) std::reverse(p.begin(), p.end());
    std::vector<Piece> pieces;
    if (isConvex(p)) {
        pieces = fans(p);
    } else {
        if (!earClip(p, pieces)) {
            result.problem = "could not be cut into convex pieces";
            return result;
        }
        mergePieces(pieces, p);
    }
    for (const Piece& piece : pieces) {
        std::vector<Vec2> points;
        for (int i : piece) points.push_back(p[i]);
        if (std::fabs(signedArea(points)) < kMinArea) continue;  // a sliver adds nothing solid
        result.pieces.push_back(std::move(points));
    }
    // The outline can pass the area check while its pieces are all slivers; that is still a
    // refusal, so an empty result has a reason.
    if (result.pieces.empty()) result.problem = "encloses no area";
    return result;
}

}  // namespace engine::physics
