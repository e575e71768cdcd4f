#include "engine/render/liquid_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::Color;
using engine::Vec2;
using engine::render::FieldGrid;
using engine::render::LiquidField;
using engine::render::LiquidLook;
using engine::render::Mesh;
using engine::render::Outlines;
using engine::render::PixelArea;

// A drop of radius 7 pixels as the level's water looks: rim 1.75 radii, body 1.35 radii.
// Rim red and body blue, so that a picked colour tells which one shows.
constexpr float kDrop = 7;
const LiquidLook kLook{1.75f * kDrop, 1.35f * kDrop, Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
const PixelArea kScreen{0, 0, 750, 1334};

// What the triangles leave at one point, laid over transparent in their order: the
// premultiplied colour (so `a` is the coverage and `b` the body's share of it).
Color picked(const Mesh& mesh, Vec2 p) {
    Color out{0, 0, 0, 0};
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const auto& a = mesh.vertices[static_cast<size_t>(mesh.indices[k])];
        const auto& b = mesh.vertices[static_cast<size_t>(mesh.indices[k + 1])];
        const auto& c = mesh.vertices[static_cast<size_t>(mesh.indices[k + 2])];
        Vec2 ab = b.position - a.position, ac = c.position - a.position, ap = p - a.position;
        float det = ab.x * ac.y - ab.y * ac.x;
        if (std::abs(det) < 1e-9f) continue;
        float u = (ap.x * ac.y - ap.y * ac.x) / det;
        float v = (ab.x * ap.y - ab.y * ap.x) / det;
        if (u < 0 || v < 0 || u + v > 1) continue;
        float w = 1 - u - v;
        Color col{a.color.r * w + b.color.r * u + c.color.r * v,
                  a.color.g * w + b.color.g * u + c.color.g * v,
                  a.color.b * w + b.color.b * u + c.color.b * v,
                  a.color.a * w + b.color.a * u + c.color.a * v};
        out = {col.r * col.a + out.r * (1 - col.a), col.g * col.a + out.g * (1 - col.a),
               col.b * col.a + out.b * (1 - col.a), col.a + out.a * (1 - col.a)};
    }
    return out;
}

// How far from `from` along `dir` the surface (or the body) still shows at least half.
float extent(const Mesh& mesh, Vec2 from, Vec2 dir, bool body) {
    float last = 0;
    // Off the grid's lines and diagonals, so that no sample sits on a shared edge.
    for (float d = 0.013f; d < 40; d += 0.05f) {
        Color c = picked(mesh, from + dir * d);
        if ((body ? c.b : c.a) >= 0.5f) last = d;
    }
    return last;
}

Mesh build(LiquidField& field, const std::vector<Vec2>& centres, const LiquidLook& look = kLook,
           PixelArea area = kScreen) {
    Mesh mesh;
    field.build(centres, look, area, mesh);
    return mesh;
}

TEST(LiquidField, ALoneDropShowsItsRimAndBodyAtTheirRadii) {
    // Anywhere against the grid: on a corner, and off it by odd fractions of a cell. Each
    // cell crossed by an outline holds one straight piece of it, a chord of up to five
    // pixels here, and yet the feather's middle stays within a third of a pixel of the
    // circle all round.
    for (Vec2 centre : {Vec2{120, 300}, Vec2{120.37f, 301.81f}, Vec2{433.5f, 87.25f}}) {
        LiquidField field;
        Mesh mesh = build(field, {centre});
        for (int k = 0; k < 12; ++k) {
            float a = (static_cast<float>(k) + 0.31f) * std::numbers::pi_v<float> / 6;
            Vec2 dir{std::cos(a), std::sin(a)};
            EXPECT_NEAR(extent(mesh, centre, dir, false), kLook.rimRadius, 0.3f)
                << centre.x << "," << centre.y << " at " << a;
            EXPECT_NEAR(extent(mesh, centre, dir, true), kLook.bodyRadius, 0.3f)
                << centre.x << "," << centre.y << " at " << a;
        }
        // The middle is the body colour alone, fully covered.
        Color mid = picked(mesh, centre + Vec2{0.11f, 0.07f});
        EXPECT_NEAR(mid.a, 1, 1e-4f);
        EXPECT_NEAR(mid.b, 1, 1e-4f);
    }
}

TEST(LiquidField, NeighboursMergeOnceCloseEnough) {
    // Centre distance in drop radii; what shows half-way between the two centres.
    struct Case {
        float apart;
        bool body;
        bool rim;
    };
    for (Case c : {Case{2.0f, true, true}, Case{3.0f, true, true}, Case{3.4f, true, true},
                   Case{3.7f, false, true}, Case{4.3f, false, false}}) {
        LiquidField field;
        Vec2 a{200.3f, 400.6f}, b = a + Vec2{c.apart * kDrop, 0};
        Mesh mesh = build(field, {a, b});
        Color mid = picked(mesh, (a + b) * 0.5f + Vec2{0.01f, 0.02f});
        EXPECT_EQ(mid.b >= 0.5f, c.body) << c.apart << " radii apart: body " << mid.b;
        EXPECT_EQ(mid.a >= 0.5f, c.rim) << c.apart << " radii apart: cover " << mid.a;
    }
}

TEST(LiquidField, ARowOfTouchingDropsIsABandWithoutBeads) {
    LiquidField field;
    std::vector<Vec2> row;
    for (int k = 0; k < 12; ++k)
        row.push_back({100.2f + static_cast<float>(k) * 2 * kDrop, 500.4f});
    Mesh mesh = build(field, row);
    // Up from the row's line, over a drop and half-way to the next, well inside the row.
    float overDrop = extent(mesh, row[5], {0, -1}, false);
    float between = extent(mesh, (row[5] + row[6]) * 0.5f, {0, -1}, false);
    float bodyOver = extent(mesh, row[5], {0, -1}, true);
    float bodyBetween = extent(mesh, (row[5] + row[6]) * 0.5f, {0, -1}, true);
    // Plain discs would dip by 0.3 radii between drops, two pixels here.
    EXPECT_NEAR(overDrop, between, 0.05f * kDrop);
    EXPECT_NEAR(bodyOver, bodyBetween, 0.05f * kDrop);
    // About as thick as a drop, not a fat hose.
    EXPECT_GT(overDrop, kLook.rimRadius * 0.9f);
    EXPECT_LT(overDrop, kLook.rimRadius * 1.3f);
}

TEST(LiquidField, NoDropsOrNoneInViewDrawNothing) {
    struct Case {
        const char* what;
        std::vector<Vec2> centres;
    };
    float nan = std::nanf("");
    for (const Case& c :
         {Case{"none", {}}, Case{"all far outside", {{-500, 10}, {2000, 20}, {300, -900}}},
          Case{"just beyond the reach of an edge", {{-30, 100}, {780, 100}}},
          Case{"not numbers", {{nan, 10}, {10, INFINITY}}}}) {
        LiquidField field;
        Mesh mesh = build(field, c.centres);
        EXPECT_TRUE(mesh.empty()) << c.what;
        EXPECT_EQ(field.dropsUsed(), 0u) << c.what;
        EXPECT_EQ(field.columns() * field.rows(), 0) << c.what;
    }
}

TEST(LiquidField, DropsOverTheEdgeAreCutAtTheArea) {
    PixelArea area{50, 60, 300, 200};
    LiquidField field;
    // Over each side and each corner, and one far away that must not widen the grid.
    Mesh mesh = build(
        field, {{52, 150}, {349, 150}, {200, 61}, {200, 259}, {50, 60}, {350, 260}, {5000, 5000}},
        kLook, area);
    ASSERT_FALSE(mesh.empty());
    EXPECT_EQ(field.dropsUsed(), 6u);
    for (const auto& v : mesh.vertices) {
        EXPECT_GE(v.position.x, area.x - field.cellSize());
        EXPECT_LE(v.position.x, area.x + area.w + field.cellSize());
        EXPECT_GE(v.position.y, area.y - field.cellSize());
        EXPECT_LE(v.position.y, area.y + area.h + field.cellSize());
    }
    EXPECT_LE(static_cast<float>(field.columns()) * field.cellSize(),
              area.w + 2 * field.cellSize());
}

TEST(LiquidField, AHugeCountKeepsTheGridBounded) {
    // Spread over a very large target: the grid coarsens instead of growing.
    std::vector<Vec2> centres;
    for (int k = 0; k < 200000; ++k) {
        centres.push_back(
            {static_cast<float>((k * 7919) % 8000), static_cast<float>((k * 4241) % 8000)});
    }
    LiquidField field;
    Mesh mesh = build(field, centres, kLook, {0, 0, 8000, 8000});
    size_t cells = static_cast<size_t>(field.columns()) * static_cast<size_t>(field.rows());
    EXPECT_LE(cells, LiquidField::kMaxCells);
    EXPECT_GT(field.cellSize(), 8000.0f / 1024);
    // An outline crosses each edge of the grid at most once a level, so what is drawn
    // stays within a fixed multiple of the grid, however many drops.
    EXPECT_LE(mesh.vertices.size(), cells * 2 * 4 * 5);
    EXPECT_EQ(field.dropsUsed(), centres.size());
}

TEST(LiquidField, GridFollowsTheDropsSizeInPixels) {
    // A camera further out makes smaller drops: the cells shrink with them, in whole
    // pixels (between them the software renderer would leave hairline gaps) and never
    // beyond a few, so a drop always spans about as many of them.
    struct Case {
        float scale;
        float cell;
    };
    for (Case c : {Case{0.1f, 1}, Case{0.5f, 2}, Case{1, 5}, Case{2, 6}, Case{8, 6}}) {
        LiquidField field;
        LiquidLook look = kLook;
        look.rimRadius *= c.scale;
        look.bodyRadius *= c.scale;
        build(field, {{300, 300}}, look);
        EXPECT_EQ(field.cellSize(), c.cell) << c.scale;
    }
}

// The field drops at `centres` add up to at `p`, as the grid samples it.
float fieldAt(const LiquidField& field, const std::vector<Vec2>& centres, Vec2 p) {
    float f = 0;
    for (Vec2 c : centres) f += field.kernelAt(distance(p, c));
    return f;
}

TEST(LiquidField, AMassIsCoveredWithoutGapsAndNothingShowsBeyondIt) {
    // A heap and a thin wobbly stream, the two shapes the water takes. Everywhere the
    // field is well above the body's level the body must cover fully (a gap in a fill, a
    // loop that did not close or a hole counted wrongly shows here); everywhere well
    // below the rim's level nothing may show.
    std::vector<Vec2> heap, stream;
    for (int k = 0; k < 40; ++k) {
        float wob = 1.3f * std::sin(static_cast<float>(k) * 2.3f);
        heap.push_back({200.3f + static_cast<float>(k % 10) * 2 * kDrop + (k / 10 % 2) * kDrop,
                        300.7f + static_cast<float>(k / 10) * 1.7f * kDrop + wob});
        stream.push_back({250.1f + static_cast<float>(k) * 1.6f * kDrop,
                          250.4f + static_cast<float>(k) * 1.1f * kDrop + wob});
    }
    for (const auto* centres : {&heap, &stream}) {
        LiquidField field;
        Mesh mesh = build(field, *centres);
        const float body = field.kernelAt(kLook.bodyRadius - 1.5f);
        const float rim = field.kernelAt(kLook.rimRadius + 1.5f);
        int inside = 0, outside = 0;
        for (float y = 180.37f; y < 620; y += 2.9f) {
            for (float x = 120.23f; x < 740; x += 2.9f) {
                float f = fieldAt(field, *centres, {x, y});
                if (f > body) {
                    Color c = picked(mesh, {x, y});
                    EXPECT_NEAR(c.a, 1, 1e-3f) << x << "," << y;
                    EXPECT_NEAR(c.b, 1, 1e-3f) << x << "," << y;
                    ++inside;
                } else if (f < rim && f > 0) {
                    EXPECT_NEAR(picked(mesh, {x, y}).a, 0, 1e-3f) << x << "," << y;
                    ++outside;
                }
            }
        }
        EXPECT_GT(inside, 500);
        EXPECT_GT(outside, 200);
    }
}

TEST(LiquidField, ARingOfDropsLeavesItsMiddleOpen) {
    // Each outline is a loop with a hole in it; the middle stays clear, the ring solid.
    std::vector<Vec2> ring;
    const Vec2 mid{300.4f, 300.9f};
    for (int k = 0; k < 24; ++k) {
        float a = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / 24;
        ring.push_back(mid + Vec2{std::cos(a), std::sin(a)} * 60);
    }
    LiquidField field;
    Mesh mesh = build(field, ring);
    EXPECT_EQ(field.rimOutline().loops(), 2u);
    EXPECT_EQ(field.bodyOutline().loops(), 2u);
    EXPECT_NEAR(picked(mesh, mid).a, 0, 1e-4f);
    for (int k = 0; k < 24; ++k) {
        float a = (static_cast<float>(k) + 0.5f) * 2 * std::numbers::pi_v<float> / 24;
        Color c = picked(mesh, mid + Vec2{std::cos(a), std::sin(a)} * 60);
        EXPECT_NEAR(c.b, 1, 1e-3f) << k;
    }
}

float distanceToLoop(Vec2 p, std::span<const Vec2> loop) {
    float best = 1e30f;
    for (size_t k = 0; k < loop.size(); ++k) {
        Vec2 a = loop[k], b = loop[(k + 1) % loop.size()];
        Vec2 ab = b - a, ap = p - a;
        float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
        best = std::min(best, distance(p, a + ab * t));
    }
    return best;
}

TEST(Outlines, LoopsCloseAndThinningStaysWithinItsTolerance) {
    // A blob with a wavy edge, a hole and a second patch, on a grid that cuts it off at
    // the left: every loop closes (neighbouring points no more than a cell apart), the
    // part cut off runs just outside the grid, and thinning moves no traced point further
    // than the tolerance from the thinned loop.
    constexpr int kColumns = 60, kRows = 40;
    constexpr float kCell = 5;
    const Vec2 origin{100, 200};
    std::vector<float> corners;
    for (int j = 0; j <= kRows; ++j) {
        for (int i = 0; i <= kColumns; ++i) {
            Vec2 p = origin + Vec2{static_cast<float>(i), static_cast<float>(j)} * kCell;
            Vec2 d = p - Vec2{150, 300};
            float r = std::sqrt(d.x * d.x + d.y * d.y);
            float a = std::atan2(d.y, d.x);
            float blob = 1 - r / (70 + 6 * std::sin(5 * a));
            float hole = distance(p, {160, 300}) < 15 ? -1.0f : 0.0f;
            float patch = 1 - distance(p, {350, 260}) / 20;
            corners.push_back(std::max({blob + hole, patch, 0.0f}));
        }
    }
    FieldGrid grid{corners.data(), kColumns, kRows, origin, kCell};
    Outlines traced, thinned;
    traced.trace(grid, 0.2f, 0.5f);
    thinned.trace(grid, 0.2f, 0.5f);
    thinned.simplify(0.4f);
    ASSERT_EQ(traced.loops(), 3u);
    ASSERT_EQ(thinned.loops(), 3u);
    EXPECT_LT(thinned.points(), traced.points() * 2 / 3);
    bool outside = false;
    for (size_t k = 0; k < traced.loops(); ++k) {
        std::span<const Vec2> loop = traced.loop(k);
        ASSERT_GE(loop.size(), 4u);
        for (size_t m = 0; m < loop.size(); ++m) {
            EXPECT_LE(distance(loop[m], loop[(m + 1) % loop.size()]), kCell * 1.5f) << k;
            EXPECT_LE(distanceToLoop(loop[m], thinned.loop(k)), 0.4f + 1e-4f) << k;
            outside = outside || loop[m].x < origin.x - 0.4f;
        }
    }
    EXPECT_TRUE(outside) << "the blob is cut by the grid's left edge";
}

}  // namespace
