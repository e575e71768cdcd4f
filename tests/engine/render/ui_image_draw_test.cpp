/*
 * Draws interface images on an offscreen screen and reads the pixels back, covering fills,
 * materials, camera pictures, aspect, sliced borders and masks. All but the mask test splice their
 * image fields into the JSON of one shared canvas, so they probe the same box unless they resize
 * it. Asset files are written before the draw that needs them, and a changed node shows only after
 * the next draw. Pixel y grows downwards, so the bottom half of an image has the larger y.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "ui_screen.h"

namespace {

using ui_drawing_testing::UiScreen;

// A 300 x 200 canvas at one pixel per unit with one 200 x 100 image in the middle: on the
// screen it covers x 50..250, y 50..150.
std::string imageCanvas(const std::string& imageFields) {
    // The fields are pasted in after a comma, so imageFields must hold at least one field and no
    // trailing comma, or the JSON does not parse.
    return R"({"name": "Canvas",
      "components": [{"type": "Canvas", "referenceResolution": [300, 200]}],
      "children": [{"name": "Image", "components": [
        {"type": "RectLayout", "sizeDelta": [200, 100]},
        {"type": "Image", )" +
           imageFields + R"(}]}]})";
}

struct FillCase {
    const char* name;
    const char* fields;
    // Whether the middle of each quarter of the image shows: top left, top right,
    // bottom left, bottom right.
    std::array<bool, 4> shown;
    float share;  // of the image's area that shows
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name << " (" << c.fields << ")";
}

class UiImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(UiImageFill, ShowsThePartTheFillAsksFor) {
    const FillCase& c = GetParam();
    UiScreen s(300, 200);
    ASSERT_TRUE(s.sdl);
    s.build(imageCanvas(R"("color": [1, 0, 0, 1], )" + std::string(c.fields)));
    s.draw();
    // The box of x 50..250 and y 50..150 splits into quarters of 100 x 50. Their middles are
    // listed in the same order as FillCase::shown.
    const std::array<std::array<int, 2>, 4> middles{{{100, 75}, {200, 75}, {100, 125}, {200, 125}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.lit(middles[i][0], middles[i][1]), c.shown[i]) << "quarter " << i;
    }
    auto ink = s.ink();
    // The slack is 200 + 150 = 350 pixels out of 20000, which leaves room for the edge pixels of
    // slanted cuts and curves.
    EXPECT_NEAR(ink.count, 200 * 100 * c.share, 200 * 100 * 0.01 + 150);
    // The empty case passes through here too, so an ink without pixels has to report minima of at
    // least 50 and maxima below 250 and 150.
    EXPECT_GE(ink.minX, 50);
    EXPECT_LT(ink.maxX, 250);
    EXPECT_GE(ink.minY, 50);
    EXPECT_LT(ink.maxY, 150);
}

// Radial fills turn about the image's middle, clockwise unless told otherwise. Three quarters from
// the left pass top left, top right and bottom right, and leave bottom left dark. The ellipse
// covers pi / 4 = 0.7854 of its box, about 15708 pixels, and still lights all four probes: each is
// half a radius off centre both ways, and 0.25 + 0.25 is less than 1. The empty row's {} stands
// for four times false.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiImageFill,
    ::testing::Values(
        FillCase{"whole", R"("fillMethod": "none")", {true, true, true, true}, 1},
        FillCase{"horizontal_left_half",
                 R"("fillMethod": "horizontal", "fillAmount": 0.5)",
                 {true, false, true, false},
                 0.5f},
        FillCase{"horizontal_right_half",
                 R"("fillMethod": "horizontal", "fillOrigin": "right", "fillAmount": 0.5)",
                 {false, true, false, true},
                 0.5f},
        FillCase{"vertical_bottom_half",
                 R"("fillMethod": "vertical", "fillAmount": 0.5)",
                 {false, false, true, true},
                 0.5f},
        FillCase{"vertical_top_half",
                 R"("fillMethod": "vertical", "fillOrigin": "top", "fillAmount": 0.5)",
                 {true, true, false, false},
                 0.5f},
        FillCase{"radial_quarter_from_bottom_clockwise",
                 R"("fillMethod": "radial360", "fillAmount": 0.25)",
                 {false, false, true, false},
                 0.25f},
        FillCase{"radial_quarter_from_bottom_anticlockwise",
                 R"("fillMethod": "radial360", "fillAmount": 0.25, "fillClockwise": false)",
                 {false, false, false, true},
                 0.25f},
        FillCase{"radial_quarter_from_top_clockwise",
                 R"("fillMethod": "radial360", "fillOrigin": "top", "fillAmount": 0.25)",
                 {false, true, false, false},
                 0.25f},
        FillCase{"radial_three_quarters_from_left",
                 R"("fillMethod": "radial360", "fillOrigin": "left", "fillAmount": 0.75)",
                 {true, true, false, true},
                 0.75f},
        FillCase{"empty", R"("fillMethod": "horizontal", "fillAmount": 0)", {}, 0},
        FillCase{"ellipse", R"("shape": "ellipse")", {true, true, true, true}, 0.7854f}),
    [](const auto& info) { return std::string(info.param.name); });

// Left half red, right half blue.
constexpr const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100"
  height="50" viewBox="0 0 100 50">
  <rect x="0" y="0" width="50" height="50" fill="#ff0000"/>
  <rect x="50" y="0" width="50" height="50" fill="#0000ff"/>
</svg>)";

// Cut at half, the art keeps its scale and only its red half shows, 100 x 100 pixels at x 50..149.
// Squashed, the whole picture would fit in that space and bring 50 columns of blue with it.
TEST(UiImageDrawing, FillCutsTheSpriteNotSquashesIt) {
    UiScreen s(300, 200);
    ASSERT_TRUE(s.sdl);
    s.t.assets.write("Sprites/halves.svg", kHalves);
    s.build(
        imageCanvas(R"("path": "Sprites/halves", "fillMethod": "horizontal", "fillAmount": 0.5)"));
    s.draw();
    int red = 0, blue = 0;
    for (int y = 50; y < 150; ++y) {
        for (int x = 50; x < 250; ++x) {
            auto p = s.at(x, y);
            red += p[0] > 200 && p[2] < 50;
            blue += p[2] > 200;
        }
    }
    // 300 pixels is three columns of the 100 pixel high image, room for blending at the cut.
    EXPECT_NEAR(red, 100 * 100, 300);
    EXPECT_EQ(blue, 0);
}

TEST(UiImageDrawing, MaterialTintsAndItsFillWipesFromTheLeft) {
    UiScreen s(300, 200);
    ASSERT_TRUE(s.sdl);
    s.t.assets.write("Materials/HalfGreen.json",
                     R"({"floats": {"_Fill": 0.5}, "colors": {"_Color": [0, 1, 0, 1]}})");
    // The image sets no colour or fill of its own, so both the green and the cut at x = 150 come
    // from the material. The probes at x = 100 and x = 200 lie on either side of that cut.
    s.build(imageCanvas(R"("material": "HalfGreen")"));
    s.draw();
    EXPECT_EQ(s.at(100, 100), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_FALSE(s.lit(200, 100));
}

// A texture camera looking at a red disc; the image names the camera's target and shows
// the disc, round, where the image is.
TEST(UiImageDrawing, ShowsWhatATextureCameraDrew) {
    UiScreen s(300, 200);
    ASSERT_TRUE(s.sdl);
    s.t.assets.write("Sprites/disc.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100"
      height="100" viewBox="0 0 100 100"><circle cx="50" cy="50" r="50" fill="#ff0000"/></svg>)");
    s.build(R"({"name": "Lens", "position": [5, 0, -10], "components": [
      {"type": "Camera", "size": 1, "targetSize": [64, 64], "targetName": "Lens",
       "background": [0, 0, 1, 1]}]})");
    // At the camera's x, so it lands in the middle of the view. Camera size 1 shows 2 units of
    // height, so a disc of 0.5 takes up a quarter of it and leaves the corners to the background.
    s.build(R"({"name": "Disc", "position": [5, 0, 0], "components": [
      {"type": "SpriteView", "path": "Sprites/disc", "size": [0.5, 0.5]}]})");
    s.build(imageCanvas(R"("texture": "Lens")"));
    s.draw();
    // The camera's blue background fills the image, the disc sits in its middle.
    EXPECT_GT(s.at(60, 60)[2], 200);
    auto middle = s.at(150, 100);
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[2], 60);
    EXPECT_FALSE(s.lit(20, 20));  // nothing outside the image

    // Switched off, the camera has nothing to show, and the image shows nothing.
    s.t.world->find("Lens")->setActive(false);
    // Switching the camera off changes no pixels by itself; the surface has to be drawn again
    // before it is read.
    s.draw();
    EXPECT_FALSE(s.lit(150, 100));
}

TEST(UiImageDrawing, TintedSpriteKeepsItsAspectWhenAsked) {
    UiScreen s(300, 200);
    ASSERT_TRUE(s.sdl);
    s.t.assets.write("Sprites/halves.svg", kHalves);
    s.build(imageCanvas(R"("path": "Sprites/halves", "color": [1, 1, 1, 0.5],
                           "preserveAspect": true)"));
    // 100 x 50 art in a 200 x 100 box fits it exactly; make the box square to see the fit.
    s.t.world->find("Canvas/Image")->get<engine::ui::RectLayout>()->setSizeDelta({100, 100});
    s.draw();
    // The square box covers x 100..199 and y 50..149. The 2:1 art fits its full width of 100, so
    // it is 50 high and leaves empty bands above and below.
    auto ink = s.ink();
    EXPECT_EQ(ink.minX, 100);
    EXPECT_EQ(ink.maxX, 199);
    EXPECT_NEAR(ink.maxY - ink.minY + 1, 50, 1);
    // Half-transparent red over black.
    auto p = s.at(110, 100);
    // x = 110 is in the art's red half, 100..149, so there is no blue, and alpha 0.5 takes red
    // from 255 to about 128.
    EXPECT_NEAR(p[0], 128, 3);
    EXPECT_EQ(p[2], 0);
}

// A 60 x 60 picture in three bands each way: red corners, green edges, a blue middle.
constexpr const char* kNine = R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60"
  viewBox="0 0 60 60">
  <rect x="0" y="0" width="60" height="60" fill="#00ff00"/>
  <rect x="20" y="20" width="20" height="20" fill="#0000ff"/>
  <g fill="#ff0000"><rect x="0" y="0" width="20" height="20"/>
    <rect x="40" y="0" width="20" height="20"/><rect x="0" y="40" width="20" height="20"/>
    <rect x="40" y="40" width="20" height="20"/></g>
</svg>)";

TEST(UiImageDrawing, SlicedKeepsItsBordersAndStretchesTheMiddle) {
    UiScreen s(300, 200);
    ASSERT_TRUE(s.sdl);
    s.t.assets.write("Sprites/nine.svg", kNine);
    // 20 on each side of the 60 x 60 art leaves a 20 x 20 middle to stretch.
    s.t.assets.write("Sprites/nine.json", R"({"border": [20, 20, 20, 20]})");
    s.build(imageCanvas(R"("path": "Sprites/nine", "sliced": true)"));
    s.draw();
    auto colour = [&](int x, int y) {
        auto p = s.at(x, y);
        // Tested in the order red, green, blue, so a blend with no channel above 200 gives '?' and
        // fails the comparison.
        return p[0] > 200 ? 'r' : p[1] > 200 ? 'g' : p[2] > 200 ? 'b' : '?';
    };
    // Corners stay 20 px; the edges and the middle take the rest of 200 x 100.
    EXPECT_EQ(colour(55, 55), 'r');
    EXPECT_EQ(colour(244, 144), 'r');
    // Just past the 20 pixel corner. Stretched as a whole, the art would have corners about 67 x
    // 33 pixels and this point would be red.
    EXPECT_EQ(colour(70, 55), 'g');
    EXPECT_EQ(colour(230, 55), 'g');
    EXPECT_EQ(colour(55, 100), 'g');
    // Another point that tells the two apart: stretched as a whole, it would map to about (7.5,
    // 15) in the art, which is in the red corner.
    EXPECT_EQ(colour(75, 75), 'b');
    EXPECT_EQ(colour(225, 125), 'b');
}

TEST(UiImageDrawing, MaskClipsTheScrolledContentToTheViewport) {
    UiScreen s(300, 300);
    ASSERT_TRUE(s.sdl);
    s.build(R"({"name": "Canvas",
      "components": [{"type": "Canvas", "referenceResolution": [300, 300]}],
      "children": [{"name": "Scroll",
        "components": [{"type": "RectLayout", "sizeDelta": [200, 100]},
                       {"type": "ScrollView", "horizontal": false}],
        "children": [{"name": "Viewport",
          "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1],
                          "sizeDelta": [0, 0]}, {"type": "RectMask"}],
          "children": [{"name": "Content", "components": [
            {"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "sizeDelta": [40, 400]},
            {"type": "Image", "color": [1, 0, 0, 1]}]}]}]}]})");
    s.draw();
    // The viewport is x 50..250, y 100..200; the content is wider and far taller.
    auto ink = s.ink();
    // Exact, since the mask's edges fall on whole pixels. Unmasked, the content would be 200 + 40
    // = 240 wide, x 30..270, and run from y 100 past the bottom of the screen.
    EXPECT_EQ(ink.count, 200 * 100);
    EXPECT_EQ(ink.minX, 50);
    EXPECT_EQ(ink.maxX, 249);
    EXPECT_EQ(ink.minY, 100);
    EXPECT_EQ(ink.maxY, 199);
}

}  // namespace
