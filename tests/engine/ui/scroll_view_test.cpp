/*
 * Drives a horizontal scroll list with simulated pointer input and checks where its content ends
 * up. `strip` writes the scene as JSON, `make` builds it and keeps the view, and the tests then
 * drag or fling it while reading the content's left edge through `left`. The pointer helpers run
 * one frame per action, so the pixels moved in each call also set the speed at release. `settle`
 * takes over from there and runs frames until the motion ends.
 */
#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_view.h"
#include "ui_boxes.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;
using engine::ui::ScrollView;
using ui_testing::box;
using ui_testing::canvas;

// A horizontal strip: the viewport is the full width (750), the content 2000 wide, so
// its left edge may go from 0 down to -1250.
std::string strip(const std::string& movement) {
    // While the content is at its start, the item covers x 50 to 150 and y 350 to 450 on screen.
    // Presses at y = 500 therefore land on the list but miss the button.
    return canvas(box(
        "List", 0, 300, 750, 400,
        R"({"type": "Image"}, {"type": "ScrollView", "vertical": false,
                          "movementType": ")" +
            movement + R"("})",
        R"({"name": "Viewport", "components": [{"type": "RectLayout",
                          "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                          {"type": "RectMask"}], "children": [
                          {"name": "Content", "components": [{"type": "RectLayout",
                            "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                            "sizeDelta": [2000, 400]}], "children": [)" +
            box("Item", 50, 50, 100, 100, R"({"type": "Image"}, {"type": "Button"})") + "]}]}"));
}

struct ScrollViewTest : ui_testing::UiTest {
    ScrollView* view = nullptr;

    void make(const std::string& movement = "elastic") {
        build(strip(movement));
        view = find("Canvas/List")->get<ScrollView>();
        t.frames(1);
    }
    float left() {
        // The list begins at the canvas's left side, so this is also the content's offset in the
        // viewport: 0 at the start, -1250 at the end.
        return find("Canvas/List/Viewport/Content")->get<engine::ui::RectLayout>()->canvasRect().x;
    }
    // Drags from `from` by `step` pixels a frame for `frames` frames, then lets go.
    void fling(Vec2 from, float step, int frames) {
        down(from);
        for (int i = 1; i <= frames; ++i) move({from.x + step * static_cast<float>(i), from.y});
        up({from.x + step * static_cast<float>(frames), from.y});
    }
    // Runs frames until the content stops moving (or the time is up); the lowest and
    // highest left edge seen on the way.
    std::pair<float, float> settle(int maxFrames = 600) {
        // The range covers only what happens from this call on; movement during the drag itself is
        // not in it.
        float lo = left(), hi = left();
        for (int i = 0; i < maxFrames; ++i) {
            float before = left();
            t.frames(1);
            lo = std::min(lo, left());
            hi = std::max(hi, left());
            // Both conditions are needed: an edge that repeats for one frame is not at rest while
            // there is still speed left.
            if (left() == before && view->velocity() == Vec2{}) break;
        }
        return {lo, hi};
    }
};

TEST_F(ScrollViewTest, ContentFollowsThePointerOnceTheDragStarts) {
    make();
    down({400, 500});
    move({390, 500});  // past the 10 px threshold: the drag starts here
    EXPECT_TRUE(view->isDragging());
    move({290, 500});
    EXPECT_NEAR(left(), -100, 1e-3);
    move({290, 400});  // vertical movement is not this view's business
    EXPECT_NEAR(left(), -100, 1e-3);
    up({290, 400});
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, FlingCoastsThenSettlesExactlyOnTheEnd) {
    make();
    std::vector<float> reported;
    view->onValueChanged().add([&](Vec2 p) { reported.push_back(p.x); });
    // The pointer covers 600 px in 10 frames, less than the 1250 px range, so the list can reach
    // its end only by coasting.
    fling({600, 500}, -60, 10);
    EXPECT_LT(view->velocity().x, -1000) << "released while moving fast";
    float atRelease = left();
    auto [lo, hi] = settle();
    EXPECT_LT(lo, -1250) << "coasted past the end before being pulled back";
    EXPECT_LT(hi, atRelease + 1e-3);
    EXPECT_NEAR(left(), -1250, 1e-3);
    EXPECT_EQ(view->velocity(), Vec2{});
    EXPECT_NEAR(view->normalizedPosition().x, 1, 1e-4);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 1, 1e-4);
}

TEST_F(ScrollViewTest, OverpullIsDampedAndSpringsBack) {
    make();
    down({100, 500});
    // This step only starts the drag; the pull that follows is measured from x = 110.
    move({110, 500});
    move({410, 500});  // 300 px past the start
    EXPECT_GT(left(), 50);
    EXPECT_LT(left(), 200) << "a rubber band gives less than the pull";
    up({410, 500});
    settle();
    EXPECT_NEAR(left(), 0, 1e-3);
}

TEST_F(ScrollViewTest, ClampedNeverLeavesItsRange) {
    make("clamped");
    down({100, 500});
    move({110, 500});
    move({410, 500});
    EXPECT_NEAR(left(), 0, 1e-3);
    up({410, 500});
    fling({600, 500}, -60, 10);
    auto [lo, hi] = settle();
    EXPECT_GE(lo, -1250 - 1e-3);
    EXPECT_LE(hi, 1e-3);
    EXPECT_NEAR(left(), -1250, 1e-3);
}

TEST_F(ScrollViewTest, PressStopsCoastingAndADragCancelsTheClickUnderIt) {
    make();
    int clicks = 0;
    find("Canvas/List/Viewport/Content/Item")->get<engine::ui::Button>()->onClick().add([&] {
        ++clicks;
    });
    fling({600, 500}, -30, 5);
    ASSERT_NE(view->velocity().x, 0);
    down({300, 500});
    EXPECT_EQ(view->velocity(), Vec2{});
    up({300, 500});

    // The fling carried the item to the left, so the content goes back to its start to put the
    // item under x = 100 again.
    view->setHorizontalNormalizedPosition(0);
    down({100, 400});  // on the item
    move({130, 400});
    move({160, 400});
    up({160, 400});
    EXPECT_EQ(clicks, 0);
    // The drag pulled the content past its start. It has to spring back before the next press, or
    // x = 100 might not hit the item.
    settle();
    down({100, 400});
    up({100, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, NormalizedPositionMovesTheContent) {
    make();
    std::vector<float> reported;
    view->onValueChanged().add([&](Vec2 p) { reported.push_back(p.x); });
    view->setHorizontalNormalizedPosition(0.5f);
    // Halfway along the 1250 px range: 0.5 * -1250 = -625.
    EXPECT_NEAR(left(), -625, 1e-3);
    EXPECT_NEAR(view->normalizedPosition().x, 0.5f, 1e-5);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0], 0.5f, 1e-5);
    settle();
    EXPECT_NEAR(left(), -625, 1e-3) << "a position inside the range stays";
}

}  // namespace
