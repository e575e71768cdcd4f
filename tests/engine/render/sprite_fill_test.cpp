// A bar drawn in the world (the ink bar, the glass's goal bar) empties by its material's
// "_Fill": the picture is cut, from the left or from the bottom, not squashed.
#include <gtest/gtest.h>

#include <string>

#include "ui_screen.h"

namespace {

using ui_drawing_testing::UiScreen;

struct FillCase {
    const char* name;
    const char* fields;  // of the SpriteView
    float fill;
    // The lit box on a 200 x 100 screen at 50 pixels a unit; the bar covers 50..150 x 25..75.
    int x0, x1, y0, y1;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class SpriteFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(SpriteFill, ShowsThePartItsMaterialAsksFor) {
    const FillCase& c = GetParam();
    UiScreen s(200, 100);
    ASSERT_TRUE(s.sdl);
    s.t.assets.write("Sprites/bar.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200"
      height="100" viewBox="0 0 200 100"><rect width="200" height="100" fill="#ff0000"/></svg>)");
    s.t.assets.write("Materials/Bar.json",
                     R"({"floats": {"_Fill": )" + std::to_string(c.fill) + "}}");
    s.build(R"({"name": "Camera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "size": 1, "background": [0, 0, 0, 1]}]})");
    s.build(R"({"name": "Bar", "components": [{"type": "SpriteView", "path": "Sprites/bar",
      "size": [2, 1], "material": "Materials/Bar", )" +
            std::string(c.fields) + "}]}");
    s.draw();
    EXPECT_TRUE(s.t.captured.lines().empty());
    auto ink = s.ink();
    if (c.x1 <= c.x0) {
        EXPECT_TRUE(ink.empty());
        return;
    }
    EXPECT_NEAR(ink.minX, c.x0, 1);
    EXPECT_NEAR(ink.maxX, c.x1 - 1, 1);
    EXPECT_NEAR(ink.minY, c.y0, 1);
    EXPECT_NEAR(ink.maxY, c.y1 - 1, 1);
    EXPECT_GT(s.at((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2)[0], 200);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteFill,
    ::testing::Values(
        FillCase{"full", R"("color": [1, 1, 1, 1])", 1, 50, 150, 25, 75},
        FillCase{"quarter_from_left", R"("color": [1, 1, 1, 1])", 0.25f, 50, 75, 25, 75},
        FillCase{"half_from_bottom", R"("fillDirection": "vertical")", 0.5f, 50, 150, 50, 75},
        FillCase{"over_full_is_full", R"("color": [1, 1, 1, 1])", 1.5f, 50, 150, 25, 75},
        FillCase{"empty", R"("color": [1, 1, 1, 1])", 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
