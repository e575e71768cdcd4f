/*
 * Measures the meshes made for strokes, circles and polygons by sampling the alpha they paint,
 * without a renderer. A sample finds the triangles over a point and blends their corner alphas; a
 * grid of cells speeds this up where a whole area is scanned. Outlines of strokes are compared
 * with the plain distance to the input line. Half of the soft edge, kFeatherPixels wide in all,
 * lies inside the nominal outline and half outside.
 */
#include "engine/render/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vec2;
using engine::render::Mesh;
using engine::render::StrokeStyle;

// Twice the signed area of the triangle spanned by a and b; the sign tells the winding.
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The alpha the mesh paints at a point: the most any triangle covering it gives.
float coverageOf(const Mesh& mesh, Vec2 p, const std::vector<size_t>& triangles) {
    float best = 0;
    for (size_t i : triangles) {
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        float area = cross(b.position - a.position, c.position - a.position);
        // Flat triangles cover nothing and would divide by zero.
        if (std::abs(area) < 1e-9f) continue;
        // Each weight is the share of the area opposite its corner, and the three add up to 1.
        // Dividing by a signed area keeps them positive inside for both windings. Weights 0.25,
        // 0.25 and 0.5 over corner alphas 1, 1 and 0 give 0.5.
        float wa = cross(b.position - p, c.position - p) / area;
        float wb = cross(c.position - p, a.position - p) / area;
        float wc = 1 - wa - wb;
        // The small tolerance lets a point on a shared edge count for both triangles instead of
        // falling between them.
        if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
        best = std::max(best, wa * a.color.a + wb * b.color.a + wc * c.color.a);
    }
    return best;
}

float coverage(const Mesh& mesh, Vec2 p) {
    std::vector<size_t> all;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) all.push_back(i);
    return coverageOf(mesh, p, all);
}

// Triangles bucketed by 8-pixel cells, for sampling a whole area quickly.
class CoverageGrid {
  public:
    // Each triangle goes into every cell its bounding box touches, so the cell of a point lists
    // all triangles that could cover it. A box from x 5 to 20 goes into columns 0, 1 and 2.
    explicit CoverageGrid(const Mesh& mesh) : mesh_(mesh) {
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (size_t k = 0; k < 3; ++k) {
                Vec2 p = mesh.vertices[mesh.indices[i + k]].position;
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            for (int cy = cell(y0); cy <= cell(y1); ++cy) {
                for (int cx = cell(x0); cx <= cell(x1); ++cx) cells_[{cx, cy}].push_back(i);
            }
        }
    }
    float at(Vec2 p) const {
        auto it = cells_.find({cell(p.x), cell(p.y)});
        return it == cells_.end() ? 0 : coverageOf(mesh_, p, it->second);
    }

  private:
    // floor sends -0.5 to cell -1; a bare cast would give 0 and merge the cells either side of
    // zero.
    static int cell(float v) { return static_cast<int>(std::floor(v / 8)); }
    // Borrowed, so the mesh must outlive the grid and stay unchanged.
    const Mesh& mesh_;
    std::map<std::pair<int, int>, std::vector<size_t>> cells_;
};

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.dot(ab);
    // How far along the segment the nearest point lies, held to its ends. From (0, 0) to (10, 0),
    // the point (13, 4) gives 1.3, held to 1, and a distance of 5. A segment of no length counts
    // as its first point.
    float t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0;
    return engine::distance(p, a + ab * t);
}

float distanceToPolyline(Vec2 p, const std::vector<Vec2>& pts) {
    // One point makes no segment, and the loop would leave the start value of 1e9.
    if (pts.size() == 1) return engine::distance(p, pts[0]);
    float d = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        d = std::min(d, distanceToSegment(p, pts[i], pts[i + 1]));
    return d;
}

StrokeStyle solid(float width) {
    return {width, width, Color::black(), Color::black()};
}

struct StrokeCase {
    std::string name;
    std::vector<Vec2> points;
    float width;
};

void PrintTo(const StrokeCase& c, std::ostream* os) {
    *os << c.name;
}

// Both ends are included, so count must be at least 2: the step is the range over count - 1.
std::vector<Vec2> arc(Vec2 centre, float radius, float fromDeg, float toDeg, int count) {
    std::vector<Vec2> out;
    for (int i = 0; i < count; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * i / (count - 1)) * std::numbers::pi_v<float> / 180;
        out.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return out;
}

class StrokeShape : public ::testing::TestWithParam<StrokeCase> {};

// Everything well inside the stroke's width is painted solid, nothing beyond the width
// plus the soft edge is painted at all: this holds at corners, ends and reversals too.
TEST_P(StrokeShape, PaintsExactlyTheRoundedOutline) {
    const StrokeCase& c = GetParam();
    Mesh mesh;
    engine::render::appendStroke(mesh, c.points, solid(c.width));
    ASSERT_FALSE(mesh.empty());

    float half = c.width / 2;
    float f = engine::render::kFeatherPixels;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vec2 p : c.points) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    CoverageGrid grid(mesh);
    int solidMisses = 0, strayHits = 0;
    for (float y = minY - half - 4; y <= maxY + half + 4; y += 0.7f) {
        for (float x = minX - half - 4; x <= maxX + half + 4; x += 0.7f) {
            float d = distanceToPolyline({x, y}, c.points);
            float a = grid.at({x, y});
            // The band between the two limits is not judged: alpha falls there, and 0.3 allows for
            // round parts made of flat pieces. For width 10, solid must reach 4.7 - f/2 and
            // nothing may show past 5.3 + f/2.
            if (d < half - f / 2 - 0.3f && a < 0.99f) ++solidMisses;
            if (d > half + f / 2 + 0.3f && a > 0.0f) ++strayHits;
        }
    }
    EXPECT_EQ(solidMisses, 0);
    EXPECT_EQ(strayHits, 0);
}

// The awkward ones are segments far shorter than the stroke is wide (dense_arc, about 2 pixels
// against 12), a full reversal, segments of no length and a single point.
INSTANTIATE_TEST_SUITE_P(
    StrokeLines, StrokeShape,
    ::testing::Values(StrokeCase{"straight", {{100, 100}, {200, 100}}, 10},
                      StrokeCase{"dense_arc", arc({150, 150}, 45, 0, 250, 100), 12},
                      StrokeCase{"right_angle", {{100, 100}, {160, 100}, {160, 40}}, 14},
                      StrokeCase{"acute", {{100, 100}, {180, 110}, {100, 120}}, 9},
                      StrokeCase{"doubles_back", {{100, 100}, {160, 100}, {120, 100}}, 8},
                      StrokeCase{"zigzag", {{0, 0}, {20, 30}, {40, 0}, {60, 30}, {80, 0}}, 6},
                      StrokeCase{"repeated_points", {{50, 50}, {50, 50}, {90, 70}, {90, 70}}, 7},
                      StrokeCase{"dot", {{70, 70}}, 16}),
    [](const auto& info) { return info.param.name; });

TEST(StrokeMesh, SoftEdgeRingFadesToNothingAroundASolidCore) {
    Mesh mesh;
    engine::render::appendStroke(mesh, std::vector<Vec2>{{100, 100}, {200, 100}}, solid(10));
    float f = engine::render::kFeatherPixels;
    // Across the middle of the line: solid to 5 - f/2, half at the nominal edge, then gone.
    EXPECT_FLOAT_EQ(coverage(mesh, {150, 100 + 5 - f / 2 - 0.01f}), 1);
    EXPECT_NEAR(coverage(mesh, {150, 105}), 0.5f, 0.02f);
    EXPECT_NEAR(coverage(mesh, {150, 95}), 0.5f, 0.02f);
    EXPECT_EQ(coverage(mesh, {150, 100 + 5 + f / 2 + 0.01f}), 0);
    // The transparent ring exists as geometry, not as a wider solid line.
    size_t clear = std::count_if(mesh.vertices.begin(), mesh.vertices.end(),
                                 [](const auto& v) { return v.color.a == 0; });
    EXPECT_GT(clear, 4u);
    for (const auto& v : mesh.vertices) {
        if (v.color.a != 0) continue;
        float d = distanceToSegment(v.position, {100, 100}, {200, 100});
        EXPECT_NEAR(d, 5 + f / 2, 0.3f);
    }
}

TEST(StrokeMesh, WidthAndColourRunFromStartToEnd) {
    Mesh mesh;
    Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    engine::render::appendStroke(mesh, std::vector<Vec2>{{0, 0}, {50, 0}, {100, 0}},
                                 StrokeStyle{20, 4, red, blue});
    float f = engine::render::kFeatherPixels;
    auto extentAt = [&](float x) {
        float most = 0;
        for (const auto& v : mesh.vertices) {
            // Relies on the stroke placing vertices straight across the line at each given point;
            // with none there the result is 0.
            if (std::abs(v.position.x - x) < 1e-3f) most = std::max(most, std::abs(v.position.y));
        }
        return most;
    };
    EXPECT_NEAR(extentAt(0), 10 + f / 2, 1e-3);
    // The width halfway is (20 + 4) / 2 = 12, so 6 on each side, plus the outer half of the soft
    // edge.
    EXPECT_NEAR(extentAt(50), 6 + f / 2, 1e-3);
    EXPECT_NEAR(extentAt(100), 2 + f / 2, 1e-3);

    // The solid vertices across the line at x.
    auto colourAt = [&](float x) {
        for (const auto& v : mesh.vertices) {
            if (std::abs(v.position.x - x) < 1e-3f && v.color.a > 0) return v.color;
        }
        return Color::clear();
    };
    EXPECT_EQ(colourAt(0), red);
    EXPECT_EQ(colourAt(100), blue);
    Color middle = colourAt(50);
    EXPECT_NEAR(middle.r, 0.5f, 1e-4);
    EXPECT_NEAR(middle.b, 0.5f, 1e-4);
}

TEST(StrokeMesh, HairlineGetsFainterRatherThanVanishing) {
    Mesh mesh;
    engine::render::appendStroke(mesh, std::vector<Vec2>{{0, 0}, {40, 0}}, solid(0.5f));
    float peak = coverage(mesh, {20, 0});
    // A line half a pixel wide must peak at a middling alpha, neither gone nor solid.
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 0.6f);
}

TEST(CircleMesh, SolidInsideHalfAtTheRimClearOutside) {
    Mesh mesh;
    engine::render::appendCircle(mesh, {50, 50}, 20, Color::white());
    float f = engine::render::kFeatherPixels;
    // A step that does not divide 360 avoids sampling only symmetric spots. The rim gets a wider
    // tolerance because straight mesh edges only approximate a circle.
    for (float deg = 0; deg < 360; deg += 17) {
        float r = deg * std::numbers::pi_v<float> / 180;
        Vec2 dir{std::cos(r), std::sin(r)};
        EXPECT_FLOAT_EQ(coverage(mesh, Vec2{50, 50} + dir * (20 - f / 2 - 0.3f)), 1) << deg;
        EXPECT_NEAR(coverage(mesh, Vec2{50, 50} + dir * 20), 0.5f, 0.1f) << deg;
        EXPECT_EQ(coverage(mesh, Vec2{50, 50} + dir * (20 + f / 2 + 0.1f)), 0) << deg;
    }
}

TEST(PolygonMesh, ConcaveOutlineLeavesItsNotchEmptyInEitherWinding) {
    std::vector<Vec2> l{{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 60}, {0, 60}};
    for (bool reversed : {false, true}) {
        std::vector<Vec2> outline = l;
        if (reversed) std::reverse(outline.begin(), outline.end());
        // A simple outline of n corners gives n - 2 triangles: 6 corners, 4 triangles, 12 indices,
        // whichever way it runs.
        EXPECT_EQ(engine::render::triangulate(outline).size(), 4u * 3u);
        Mesh mesh;
        engine::render::appendPolygon(mesh, outline, Color::white());
        // The upright arm, the foot, and then the corner they share.
        EXPECT_FLOAT_EQ(coverage(mesh, {10, 50}), 1);
        EXPECT_FLOAT_EQ(coverage(mesh, {50, 10}), 1);
        EXPECT_FLOAT_EQ(coverage(mesh, {10, 10}), 1);
        EXPECT_EQ(coverage(mesh, {40, 40}), 0) << "the notch";
        EXPECT_GT(coverage(mesh, {60.5f, 10}), 0) << "soft edge outside";
        EXPECT_EQ(coverage(mesh, {62, 10}), 0);
    }
}

}  // namespace
