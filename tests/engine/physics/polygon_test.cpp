/*
 * Checks how outlines are cut into convex pieces and how the colliders built from points behave in
 * a scene. The parameterised test calls convexPieces directly and judges the result with the
 * helpers area and convexCounterClockwise. The later tests set points on polygon and edge
 * colliders at run time, then use resting balls, point queries and rays to find out where the
 * shape is solid.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/edge_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/polygon_pieces.h"
#include "physics_scene.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::physics::convexPieces;
using engine::physics::PolygonCollider;
using testing_support::PhysicsScene;

// Shoelace formula, signed: positive for counter-clockwise outlines, negative for clockwise ones.
// For the unit square from (0, 0) the edges give 0 + 1 + 1 + 0 = 2, halved to 1.
float area(const std::vector<Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice / 2;
}

// Takes the cross product of each pair of successive edges, wrapping round at the end. Zero fails
// as well, so points in line with their neighbours are not accepted.
bool convexCounterClockwise(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b - a).x * (c - b).y - (b - a).y * (c - b).x <= 0) return false;
    }
    return true;
}

// Runs counter-clockwise and does not repeat the first point. Twelve points at radius 1 enclose 12
// * sin(30°) / 2 = 3, the area the TwelveSided case expects.
std::vector<Vec2> circleOutline(int n, float r) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// An outline with either the bounds its pieces must meet or, when maxPieces is 0, the text its
// refusal must contain.
struct OutlineCase {
    const char* name;
    std::vector<Vec2> outline;
    float area;           // of the outline, when accepted
    size_t maxPieces;     // 0: refused
    const char* problem;  // part of the refusal
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name << " (" << c.outline.size() << " points)";
}

class Outlines : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(Outlines, CutIntoConvexPiecesCoveringTheOutline) {
    const OutlineCase& c = GetParam();
    auto result = convexPieces(c.outline);
    if (c.maxPieces == 0) {
        EXPECT_TRUE(result.pieces.empty());
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
        return;
    }
    ASSERT_TRUE(result.problem.empty()) << result.problem;
    ASSERT_FALSE(result.pieces.empty());
    EXPECT_LE(result.pieces.size(), c.maxPieces);
    float total = 0;
    for (const auto& piece : result.pieces) {
        EXPECT_GE(piece.size(), 3u);
        // Box2D polygons hold at most 8 vertices. That is why the convex twelve-sided outline
        // needs cutting too: one cut gives 14 corners in all, such as 7 and 7.
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(convexCounterClockwise(piece));
        // Gaps make the sum too small and overlaps make it too large, so the total stands in for
        // checking coverage.
        total += area(piece);
    }
    EXPECT_NEAR(total, c.area, 1e-3f);
}

const float kSquareArea = 1;
// Areas are worked out by hand: the L is 2 + 1 = 3, and the comb is a 5 by 1 base with three teeth
// of 1, making 8. The clockwise square must come out as counter-clockwise pieces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Outlines,
    ::testing::Values(
        OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kSquareArea, 1, ""},
        OutlineCase{"Clockwise", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, kSquareArea, 1, ""},
        OutlineCase{"RepeatsAndInLinePoints",
                    {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
                    kSquareArea,
                    1,
                    ""},
        OutlineCase{"TwelveSided", circleOutline(12, 1), 3.0f, 2, ""},
        OutlineCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0f, 2, ""},
        OutlineCase{"Comb",
                    {{0, 0},
                     {5, 0},
                     {5, 2},
                     {4, 2},
                     {4, 1},
                     {3, 1},
                     {3, 2},
                     {2, 2},
                     {2, 1},
                     {1, 1},
                     {1, 2},
                     {0, 2}},
                    8.0f,
                    6,
                    ""},
        OutlineCase{"BowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, 0, "crosses itself"},
        OutlineCase{"AllInALine", {{0, 0}, {1, 0}, {2, 0}}, 0, 0, "three points"},
        OutlineCase{"TooFew", {{0, 0}, {1, 0}}, 0, 0, "three points"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonCollider, PointsSetAtRunTimeMakeASolidShape) {
    PhysicsScene s;
    Node* ramp = s.t.world->createNode("Ledge");
    auto* shape = ramp->add<PolygonCollider>();
    EXPECT_FALSE(shape->inSimulation());  // no points yet

    shape->setPoints({{-2, -0.5f}, {2, -0.5f}, {2, 0.5f}, {-2, 0.5f}});
    EXPECT_TRUE(shape->inSimulation());
    Node* ball = s.ball("Ball", {0.5f, 1.5f}, 0.1f);
    s.steps(100);
    // The top at 0.5 plus the ball's radius of 0.1.
    EXPECT_NEAR(ball->position().y, 0.6f, 0.02f);

    // A concave outline, set while the ball rests on it: it settles on the new top.
    shape->setPoints({{-2, -0.5f}, {2, -0.5f}, {2, 0.8f}, {0, 0.8f}, {0, 1.2f}, {-2, 1.2f}});
    EXPECT_GE(shape->pieces().size(), 2u);
    // The new top at x = 0.5 is 0.8, above the resting ball's centre at 0.6, so the ball is lifted
    // clear first. It then lands on the lower step, at 0.8 + 0.1 = 0.9, clear of the higher one
    // that ends at x = 0.
    ball->get<engine::physics::Body>()->setPosition({0.5f, 1.5f});
    s.steps(100);
    EXPECT_NEAR(ball->position().y, 0.9f, 0.02f);
}

TEST(PolygonCollider, RefusedOutlineIsLoggedAndLeavesNoShape) {
    PhysicsScene s;
    Node* n = s.t.world->createNode("Knot");
    auto* shape = n->add<PolygonCollider>();
    shape->setPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    EXPECT_FALSE(shape->inSimulation());
    // Exactly one line for one refused call.
    EXPECT_EQ(s.t.captured.count("Knot: PolygonCollider"), 1u);
    EXPECT_TRUE(s.t.captured.contains("crosses itself"));
}

TEST(EdgeCollider, SolidFromBothSidesButEnclosesNothing) {
    PhysicsScene s;
    Node* line = s.t.world->createNode("Line");
    auto* edge = line->add<engine::physics::EdgeCollider>();
    edge->setPoints({{-2, 0.5f}, {0, 0.5f}, {2, 0.5f}});
    Node* above = s.ball("Above", {-1, 1.5f}, 0.1f);
    Node* below = s.ball("Below", {1, -0.5f}, 0.1f);
    below->get<engine::physics::Body>()->setGravityScale(-1);  // falls upwards
    s.steps(100);
    // Edges keep the same skin as polygons.
    EXPECT_NEAR(above->position().y, 0.6f, 0.02f);
    EXPECT_NEAR(below->position().y, 0.4f, 0.02f);
    // The point lies on the line itself and still finds nothing, as an edge has no interior. The
    // balls rest at x = -1 and x = 1, out of the way of this query and the next.
    EXPECT_TRUE(s.physics.overlapPoint({0.5f, 0.5f}).empty());
    EXPECT_TRUE(s.physics.rayCast({0.5f, 2}, {0.5f, -2}));

    // Closed into a loop the line becomes a triangle's outline, still hollow.
    edge->setPoints({{-2, -1}, {2, -1}, {0, 2}});
    edge->setLoop(true);
    // No step has run since the points changed, so queries must see the new shape at once. The
    // origin lies inside the triangle.
    EXPECT_TRUE(s.physics.overlapPoint({0, 0}).empty());
    EXPECT_EQ(s.physics.rayCastAll({-3, 0}, {3, 0}).size(), 1u);  // one collider, two pieces hit
}

}  // namespace
