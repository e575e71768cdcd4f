/*
 * Builds canvases from JSON boxes and checks where the layout groups put their children. Each test
 * describes a tree, then passes paths and expected screen rectangles to expectRects, which
 * refreshes the layout and compares them. Rectangles are measured from the top left with y growing
 * downwards, and a child's own position is given up once a group places it.
 */
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/linear_layout_group.h"
#include "ui_boxes.h"
#include "ui_fixture.h"

namespace {

using engine::ui::ScreenRect;
using ui_testing::box;
using ui_testing::canvas;

struct LayoutGroupTest : ui_testing::UiTest {
    struct Expected {
        std::string path;
        ScreenRect rect;
    };
    void expectRects(const std::vector<Expected>& list) {
        // Groups place their children during the refresh, so it must come before any rectangle is
        // read.
        canvases.refreshLayout();
        for (const auto& e : list) {
            auto r = canvases.screenRectOf(*find(e.path));
            // A failed ASSERT leaves this helper only: the rest of the list is skipped, but the
            // test that called it goes on.
            ASSERT_TRUE(r) << e.path;
            EXPECT_NEAR(r->x, e.rect.x, 1e-3) << e.path;
            EXPECT_NEAR(r->y, e.rect.y, 1e-3) << e.path;
            EXPECT_NEAR(r->width, e.rect.width, 1e-3) << e.path;
            EXPECT_NEAR(r->height, e.rect.height, 1e-3) << e.path;
        }
    }
};

// Vertically each child is centred on its own in the 180 units between the paddings: A sits at 10
// + (180 - 50) / 2 = 75. B's position of 300, 300 has no effect.
TEST_F(LayoutGroupTest, HorizontalCentresItsRowInsideThePadding) {
    build(canvas(box("Row", 0, 0, 600, 200,
                     R"({"type": "HorizontalLayoutGroup", "spacing": 10,
                         "padding": {"left": 20, "right": 20, "top": 10, "bottom": 10},
                         "childAlignment": "middleCenter"})",
                     box("A", 0, 0, 100, 50) + "," + box("B", 300, 300, 120, 80) + "," +
                         box("C", 0, 0, 60, 40))));
    // 100 + 120 + 60 + two gaps = 300 of the 560 inside: the row starts at 20 + 130.
    expectRects({{"Canvas/Row/A", {150, 75, 100, 50}},
                 {"Canvas/Row/B", {260, 60, 120, 80}},
                 {"Canvas/Row/C", {390, 80, 60, 40}}});
}

TEST_F(LayoutGroupTest, VerticalStacksFromTheTopAndCanSizeWidths) {
    build(canvas(
        box("Column", 0, 300, 300, 500,
            R"({"type": "VerticalLayoutGroup", "spacing": 5, "controlChildWidth": true,
                         "padding": {"left": 10, "right": 10, "top": 10}})",
            box("A", 0, 0, 40, 50) + "," +
                R"({"name": "Hidden", "active": false, "components": [{"type": "RectLayout"}]},)" +
                box("B", 0, 0, 40, 70) + R"(, {"name": "Free"})")));
    // Widths become 300 - 10 - 10 = 280 while heights are kept. B starts at 310 + 50 + 5 = 365, so
    // the inactive child between them takes up neither room nor a gap.
    expectRects({{"Canvas/Column/A", {10, 310, 280, 50}},
                 {"Canvas/Column/B", {10, 365, 280, 70}},
                 // Without a RectLayout a child is not the group's to place.
                 {"Canvas/Column/Free", {0, 300, 300, 500}}});
}

TEST_F(LayoutGroupTest, GridFillsRowsOfAFixedColumnCount) {
    std::string cells;
    for (int i = 0; i < 6; ++i)
        cells += (i ? "," : "") + box("L" + std::to_string(i), 0, 0, 10, 10);
    build(canvas(box("Page", 0, 0, 700, 600,
                     R"({"type": "GridLayoutGroup", "cellSize": [150, 150], "spacing": [20, 20],
                         "constraint": "fixedColumnCount", "constraintCount": 4,
                         "padding": {"left": 10, "top": 10}})",
                     cells)));
    // Cells repeat every 150 + 20 = 170 units, so the fourth starts at 10 + 3 * 170 = 520 and the
    // fifth wraps to y 180. The children's own size of 10 by 10 is replaced by the cell size.
    expectRects({{"Canvas/Page/L0", {10, 10, 150, 150}},
                 {"Canvas/Page/L3", {520, 10, 150, 150}},
                 {"Canvas/Page/L4", {10, 180, 150, 150}},
                 {"Canvas/Page/L5", {180, 180, 150, 150}}});
}

// A column fitted to a grid fitted to its cells: the inner fit must happen first.
TEST_F(LayoutGroupTest, NestedGroupsFitFromTheInsideOut) {
    build(canvas(
        box("Column", 0, 0, 400, 10,
            R"({"type": "VerticalLayoutGroup", "spacing": 5, "fitHeight": true})",
            box("Grid", 0, 0, 210, 10,
                R"({"type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [10, 10],
                             "constraint": "fixedColumnCount", "constraintCount": 2,
                             "fitHeight": true})",
                box("G0", 0, 0, 1, 1) + "," + box("G1", 0, 0, 1, 1) + "," + box("G2", 0, 0, 1, 1)) +
                "," + box("Footer", 0, 0, 400, 50))));
    // Three cells in two columns make two rows, 100 + 10 + 100 = 210 high. The column then needs
    // 210 + 5 + 50 = 265; measured before the grid had been fitted, it would still count the
    // grid's initial height of 10.
    expectRects({{"Canvas/Column", {0, 0, 400, 265}},
                 {"Canvas/Column/Grid", {0, 0, 210, 210}},
                 {"Canvas/Column/Grid/G2", {0, 110, 100, 100}},
                 {"Canvas/Column/Footer", {0, 215, 400, 50}}});

    // A fourth cell fits the second row; a fifth makes a third one.
    build(box("G3", 0, 0, 1, 1));
    find("G3")->setParent(find("Canvas/Column/Grid"), false);
    build(box("G4", 0, 0, 1, 1));
    find("G4")->setParent(find("Canvas/Column/Grid"), false);
    // Five cells make three rows, 320 high, so the footer moves to 325 and the column grows to
    // 375. Both fits have to be worked out again for children added after the first layout.
    expectRects({{"Canvas/Column", {0, 0, 400, 375}}, {"Canvas/Column/Footer", {0, 325, 400, 50}}});
}

}  // namespace
