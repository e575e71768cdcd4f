#include <gtest/gtest.h>

#include "engine/tween/catmull_rom.h"

namespace {

using engine::Vec2;
using engine::tween::CatmullRomPath;

TEST(CatmullRomPath, PassesThroughEveryPointInTurn) {
    const std::vector<Vec2> points = {{0, 0}, {1, 2}, {3, 2}, {4, -1}, {4, -1.5f}};
    CatmullRomPath curve(points);
    float last = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        float u = curve.progressAt(i);
        EXPECT_GT(u, last);
        last = u;
        Vec2 p = curve.at(u);
        EXPECT_NEAR(p.x, points[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(p.y, points[i].y, 1e-5f) << "point " << i;
    }
    EXPECT_FLOAT_EQ(curve.progressAt(0), 0);
    EXPECT_FLOAT_EQ(curve.progressAt(points.size() - 1), 1);
}

TEST(CatmullRomPath, BendsBetweenPointsAndSharesTimeByDistance) {
    // A right angle: the curve rounds the corner outside the straight legs.
    CatmullRomPath curve({{0, 0}, {1, 0}, {1, 3}});
    EXPECT_FLOAT_EQ(curve.progressAt(1), 0.25f);  // 1 of 4 units
    Vec2 firstLeg = curve.at(0.125f);
    EXPECT_LT(firstLeg.y, 0);
    // Points in one place still get distinct marks.
    CatmullRomPath still({{2, 2}, {2, 2}, {2, 2}});
    EXPECT_FLOAT_EQ(still.progressAt(1), 0.5f);
    EXPECT_EQ(still.at(0.7f), (Vec2{2, 2}));
}

}  // namespace
