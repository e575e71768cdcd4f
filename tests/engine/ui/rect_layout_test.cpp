/*
 * Checks how anchors, pivot, offsets and node scale turn into rectangles, both in canvas units and
 * in screen pixels. A test builds nodes from JSON, sets a screen size or changes a node, then
 * compares the resolved rectangles with values worked out by hand. Canvas rectangles have y
 * upwards from the bottom, while screen rectangles count from the top, so y is flipped between the
 * two. Units become pixels through the scale that the canvas derives from the screen size and its
 * match value.
 */
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Canvas;
using engine::ui::Rect;
using engine::ui::RectLayout;
using engine::ui::ScreenRect;

// On a stretched axis sizeDelta is added to the span between the anchors, so Panel's -40 leaves a
// margin of 20 on each side. On an axis where both anchors are equal it is the size itself, as
// with PlayButton's 200 by 80.
constexpr std::string_view kScreen = R"({"name": "Canvas",
  "components": [{"type": "Canvas", "referenceResolution": [750, 1334], "match": 0}],
  "children": [
    {"name": "TopBar", "components": [{"type": "RectLayout", "anchorMin": [0, 1],
      "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]}]},
    {"name": "PlayButton", "components": [{"type": "RectLayout", "anchorMin": [0.5, 0],
      "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 100],
      "sizeDelta": [200, 80]}]},
    {"name": "Panel", "components": [{"type": "RectLayout", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "sizeDelta": [-40, -40]}],
     "children": [
       {"name": "Title", "components": [{"type": "RectLayout", "anchorMin": [0, 1],
         "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -10],
         "sizeDelta": [100, 50]}]}
     ]}
  ]})";

struct Expected {
    const char* path;
    ScreenRect rect;
};

struct ScreenCase {
    Vec2 screen;
    std::vector<Expected> rects;
};

// The tolerance is a hundredth of a pixel, because factors such as 1.44 are not exact in floating
// point.
void expectNear(const ScreenRect& got, const ScreenRect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
    EXPECT_NEAR(got.width, want.width, 0.01) << what;
    EXPECT_NEAR(got.height, want.height, 0.01) << what;
}

struct RectLayoutTest : ui_testing::UiTest {};

// Matching the width, both phones get 1.44 pixels per unit; the taller one simply shows
// more canvas. Stretched things follow the edges, anchored things keep their size.
TEST_F(RectLayoutTest, AnchoredAndStretchedRectsOnTwoPhones) {
    build(kScreen);
    // PlayButton at height 1920: width 200 * 1.44 = 288, left edge 540 - 144 = 396, top edge 1920
    // - 144 - 115.2 = 1660.8. Title starts 20 + 10 = 30 units in, which is 43.2 pixels.
    const ScreenCase cases[] = {
        {{1080, 1920},
         {{"Canvas/TopBar", {0, 0, 1080, 172.8f}},
          {"Canvas/PlayButton", {396, 1660.8f, 288, 115.2f}},
          {"Canvas/Panel", {28.8f, 28.8f, 1022.4f, 1862.4f}},
          {"Canvas/Panel/Title", {43.2f, 43.2f, 144, 72}}}},
        {{1080, 2340},
         {{"Canvas/TopBar", {0, 0, 1080, 172.8f}},
          {"Canvas/PlayButton", {396, 2080.8f, 288, 115.2f}},
          {"Canvas/Panel", {28.8f, 28.8f, 1022.4f, 2282.4f}},
          {"Canvas/Panel/Title", {43.2f, 43.2f, 144, 72}}}},
    };
    for (const auto& c : cases) {
        // The tree is built once, so the second case also checks that a new screen size replaces
        // the earlier layout.
        canvases.setScreenSize(c.screen);
        for (const auto& e : c.rects) {
            auto rect = canvases.screenRectOf(*find(e.path));
            // Stops before an empty result is dereferenced below.
            ASSERT_TRUE(rect) << e.path;
            expectNear(
                *rect, e.rect,
                std::string(e.path) + " at height " + std::to_string(static_cast<int>(c.screen.y)));
        }
    }
}

TEST_F(RectLayoutTest, ScalerBlendsWidthAndHeightGeometrically) {
    Canvas& canvas =
        *build(R"({"name": "Canvas", "components": [{"type": "Canvas"}]})")->get<Canvas>();
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // The expected scale is (width / 750)^(1 - match) * (height / 1334)^match. For 1500 x 667 at
    // 0.5 that is sqrt(2) * sqrt(0.5) = 1, where a plain average would give 1.25.
    const Case cases[] = {
        {{1080, 1920}, 0, 1.44f},
        {{1080, 2340}, 0, 1.44f},
        {{1080, 2340}, 1, 2340.0f / 1334.0f},
        // Twice the width and half the height: the blend lands on 1, not the average.
        {{1500, 667}, 0.5f, 1.0f},
        {{750, 1334}, 0.3f, 1.0f},
    };
    for (const auto& c : cases) {
        canvas.setMatch(c.match);
        EXPECT_NEAR(canvas.scaleFor(c.screen), c.scale, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    canvases.setScreenSize({1080, 2340});
    canvas.setMatch(1);
    // With match 1 the height always shows 1334 units, and the width gives whatever is left: 1080
    // / 1.754 is about 615.7.
    EXPECT_NEAR(canvas.view().size().x, 1080 / (2340.0f / 1334.0f), 0.01);
    EXPECT_NEAR(canvas.view().size().y, 1334, 0.01);
}

// A squashed button shrinks around its pivot and takes its children with it; moving the
// node itself (as an animation does) moves the laid-out rectangle.
TEST_F(RectLayoutTest, NodeScaleAndPositionApplyAroundThePivot) {
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Button", "components": [{"type": "RectLayout", "pivot": [0, 0],
        "sizeDelta": [200, 100]}], "children": [
          {"name": "Inset", "components": [{"type": "RectLayout", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [-20, -20]}]},
          {"name": "Plain"}
      ]}]})");
    auto rectOf = [&](const char* path) { return find(path)->get<RectLayout>()->canvasRect(); };
    // No anchors are given and the pivot is the lower left corner, so the button starts at the
    // canvas middle, (375, 667).
    EXPECT_EQ(rectOf("Canvas/Button"), (Rect{375, 667, 200, 100}));

    find("Canvas/Button")->setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(rectOf("Canvas/Button"), (Rect{375, 667, 100, 50}));
    // Inset is 10 units in on each side before scaling. Halved, that is 5, so it starts at (380,
    // 672) and measures 180 / 2 by 80 / 2.
    EXPECT_EQ(rectOf("Canvas/Button/Inset"), (Rect{380, 672, 90, 40}));

    find("Canvas/Button")->setLocalPosition({10, -4, 0});
    EXPECT_EQ(rectOf("Canvas/Button"), (Rect{385, 663, 100, 50}));
    // A node without a RectLayout fills its parent.
    auto plain = canvases.screenRectOf(*find("Canvas/Button/Plain"));
    ASSERT_TRUE(plain);
    // The rectangle's top edge is at 663 + 50 = 713 from the bottom, which is 621 from the top of
    // the screen at one pixel per unit.
    EXPECT_EQ(*plain, (ScreenRect{385, 1334 - 713, 100, 50}));
}

TEST_F(RectLayoutTest, SettingARectKeepsAnchorsAndPivot) {
    Rect parent{0, 0, 400, 300};
    RectLayout& layout = *build(R"({"name": "Box", "components": [{"type": "RectLayout",
      "anchorMin": [0.25, 0], "anchorMax": [0.75, 1], "pivot": [1, 0.5]}]})")
                              ->get<RectLayout>();
    // The pivot is the middle of the right edge, so this rectangle puts it at (30 + 120, 40 + 30)
    // = (150, 70). Only the offsets may change to get there.
    layout.setRectIn(parent, {30, 40, 120, 60});
    EXPECT_EQ(layout.resolve(parent), (Rect{30, 40, 120, 60}));
    EXPECT_EQ(layout.anchorMin(), (Vec2{0.25f, 0}));
    EXPECT_EQ(layout.pivot(), (Vec2{1, 0.5f}));
    // Shrinking to 50 x 50 round (150, 70) gives x 100..150 and y 45..95.
    layout.setSizeIn(parent, {50, 50});
    Rect resized = layout.resolve(parent);
    EXPECT_EQ(resized.size(), (Vec2{50, 50}));
    EXPECT_EQ(resized.right(), 150);  // the pivot (right middle) stayed put
    EXPECT_EQ(resized.center().y, 70);
}

TEST_F(RectLayoutTest, MalformedFieldIsReportedWithItsName) {
    build(R"({"name": "Box", "components": [{"type": "RectLayout", "sizeDelta": [200]}]})");
    // Exactly one report is expected, and the failure message below reads the first line, so the
    // test must stop if there is none.
    ASSERT_EQ(t.captured.lines().size(), 1u);
    EXPECT_TRUE(
        t.captured.contains("test: Box: component \"RectLayout\" has a bad field: "
                            "\"sizeDelta\" must be [x, y]"))
        << t.captured.lines()[0].text;
}

}  // namespace
