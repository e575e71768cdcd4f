// Turned interface images and texts on the offscreen surface.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "ui_screen.h"

namespace {

using ui_drawing_testing::UiScreen;

// A 300 x 200 canvas at one pixel per unit; a 160 x 30 red bar in the middle, turned.
std::string barCanvas(float rotation, const std::string& extra = "") {
    return R"({"name": "Canvas",
      "components": [{"type": "Canvas", "referenceResolution": [300, 200]}],
      "children": [{"name": "Bar", "rotation": )" +
           std::to_string(rotation) + R"(, "components": [
        {"type": "RectLayout", "sizeDelta": [160, 30]},
        {"type": "Image", "color": [1, 0, 0, 1]}]})" +
           extra + "]}";
}

TEST(UiRotationDraw, AQuarterTurnStandsTheBarUpright) {
    UiScreen s(300, 200);
    ASSERT_TRUE(s.sdl);
    s.build(barCanvas(90));
    s.draw();
    auto ink = s.ink();
    EXPECT_NEAR(ink.minX, 135, 1);
    EXPECT_NEAR(ink.maxX, 164, 1);
    EXPECT_NEAR(ink.minY, 20, 1);
    EXPECT_NEAR(ink.maxY, 179, 1);
    EXPECT_NEAR(ink.count, 160 * 30, 160);
}

TEST(UiRotationDraw, AnEighthTurnLeftLiftsTheRightEnd) {
    UiScreen s(300, 200);
    ASSERT_TRUE(s.sdl);
    s.build(barCanvas(45));
    s.draw();
    // Counter-clockwise as seen: the right end goes up (smaller y), the left end down.
    EXPECT_TRUE(s.lit(150 + 50, 100 - 50));
    EXPECT_TRUE(s.lit(150 - 50, 100 + 50));
    EXPECT_FALSE(s.lit(150 + 50, 100 + 50));
    EXPECT_FALSE(s.lit(150 - 50, 100 - 50));
    EXPECT_NEAR(s.ink().count, 160 * 30, 200);
}

TEST(UiRotationDraw, NoTurnDrawsTheSamePixelsAsAFullTurnBack) {
    // A node turned and turned back by its child lands on the unturned pixels.
    UiScreen plain(300, 200);
    ASSERT_TRUE(plain.sdl);
    plain.build(barCanvas(0));
    plain.draw();
    UiScreen turned(300, 200);
    turned.build(barCanvas(0));
    turned.t.world->find("Canvas/Bar")->setLocalRotation(360);
    turned.draw();
    auto a = plain.ink(), b = turned.ink();
    EXPECT_EQ(a.minX, 70);
    EXPECT_EQ(a.maxX, 229);
    EXPECT_EQ(a.minY, 85);
    EXPECT_EQ(a.maxY, 114);
    EXPECT_NEAR(b.minX, a.minX, 1);
    EXPECT_NEAR(b.maxY, a.maxY, 1);
    EXPECT_NEAR(b.count, a.count, 40);
}

}  // namespace
