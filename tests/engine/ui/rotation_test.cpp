// Turned interface nodes: where their children land, what the painter is told, and that
// nothing unturned moves.
#include <cmath>
#include <string>

#include "engine/core/node.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/paint.h"
#include "engine/ui/recording_painter.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_tree.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;
using engine::ui::RecordingPainter;

// A node centred on its parent's middle, moved by (x, y), pivot in its middle.
std::string centred(const std::string& name, float x, float y, float w, float h, float rotation = 0,
                    const std::string& children = "") {
    std::string json = R"({"name": ")" + name + R"(", "rotation": )" + std::to_string(rotation) +
                       R"(, "components": [{"type": "RectLayout", "anchoredPosition": [)" +
                       std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" +
                       std::to_string(w) + ", " + std::to_string(h) + R"(]}, {"type": "Image"}])";
    if (!children.empty()) json += R"(, "children": [)" + children + "]";
    return json + "}";
}

std::string canvasOf(const std::string& children) {
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children +
           "]}";
}

// Screen pixels of a canvas point on the reference-sized screen (one pixel per unit).
Vec2 screenOf(Vec2 canvas) {
    return {canvas.x, 1334 - canvas.y};
}

struct RotationTest : ui_testing::UiTest {
    RecordingPainter painter;
    void paint() {
        painter.clear();
        engine::ui::paintCanvases(canvases, painter);
    }
    const RecordingPainter::Draw& draw(const std::string& path) {
        const auto* d = painter.find(path);
        EXPECT_NE(d, nullptr) << path;
        static RecordingPainter::Draw none;
        return d ? *d : none;
    }
};

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST_F(RotationTest, ATurnedParentCarriesItsChildrenRoundItsPivot) {
    // Canvas middle (375, 667). The wheel is turned a quarter left; a spoke 40 to its right
    // ends up 40 above, turned with it; the spoke's own −90 undoes the turn for its cap.
    build(canvasOf(centred("Wheel", 0, 0, 200, 200, 90,
                           centred("Spoke", 40, 0, 20, 10, 0, centred("Cap", 10, 0, 6, 4, -90)))));
    paint();

    const auto& wheel = draw("Canvas/Wheel");
    EXPECT_FLOAT_EQ(wheel.rotation, 90);
    expectNear(wheel.turnCentre, screenOf({375, 667}), "wheel centre");

    const auto& spoke = draw("Canvas/Wheel/Spoke");
    EXPECT_FLOAT_EQ(spoke.rotation, 90);
    expectNear(spoke.turnCentre, screenOf({375, 707}), "spoke centre");
    // Laid out upright at its own size round that centre.
    EXPECT_NEAR(spoke.rect.width, 20, 1e-3);
    EXPECT_NEAR(spoke.rect.height, 10, 1e-3);
    expectNear({spoke.rect.x + 10, spoke.rect.y + 5}, spoke.turnCentre, "spoke rect");

    const auto& cap = draw("Canvas/Wheel/Spoke/Cap");
    EXPECT_FLOAT_EQ(cap.rotation, 0);
    // 10 along the spoke, which points up now.
    expectNear({cap.rect.x + 3, cap.rect.y + 2}, screenOf({375, 717}), "cap");
    EXPECT_NEAR(cap.rect.width, 6, 1e-3);

    // The layout space reports the upright box around the turned spoke.
    auto place = engine::ui::placeOf(*find("Canvas/Wheel/Spoke"));
    ASSERT_TRUE(place);
    auto box = place->canvasRect();
    EXPECT_NEAR(box.width, 10, 1e-3);
    EXPECT_NEAR(box.height, 20, 1e-3);
}

struct TurnCase {
    float wheel;
    float scale;
    Vec2 spokeAt;  // the spoke's middle on the canvas
};

class RotationCases : public RotationTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotationCases, ChildrenGoRoundWithTheAngleAndTheScale) {
    const TurnCase& c = GetParam();
    build(canvasOf(centred("Wheel", 0, 0, 200, 200, c.wheel, centred("Spoke", 50, 0, 20, 10))));
    find("Canvas/Wheel")->setLocalScale({c.scale, c.scale, 1});
    paint();
    const auto& spoke = draw("Canvas/Wheel/Spoke");
    expectNear(spoke.turnCentre, screenOf(c.spokeAt), "spoke");
    EXPECT_NEAR(spoke.rect.width, 20 * c.scale, 1e-3);
    EXPECT_NEAR(spoke.rotation, c.wheel, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Angles, RotationCases,
                         ::testing::Values(TurnCase{90, 1, {375, 717}},
                                           TurnCase{180, 1, {325, 667}},
                                           TurnCase{-90, 1, {375, 617}},
                                           TurnCase{45, 2, {375 + 70.7107f, 667 + 70.7107f}},
                                           TurnCase{-315, 1, {375 + 35.3553f, 667 + 35.3553f}}));

TEST_F(RotationTest, TurningOneNodeLeavesEveryOtherDrawAsItWas) {
    build(canvasOf(centred("Left", -200, 0, 100, 60, 0, centred("Inner", 10, 5, 30, 20)) + "," +
                   centred("Wheel", 0, 0, 200, 200, 0, centred("Spoke", 50, 0, 20, 10)) + "," +
                   centred("Right", 200, 30, 80, 40)));
    find("Canvas/Left")->setLocalScale({0.9f, 1.1f, 1});
    paint();
    auto before = painter.draws();
    for (const auto& d : before) EXPECT_EQ(d.rotation, 0) << d.node;

    find("Canvas/Wheel")->setLocalRotation(30);
    paint();
    auto after = painter.draws();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        bool turned = after[i].node.starts_with("Canvas/Wheel");
        EXPECT_EQ(after[i].rotation, turned ? 30 : 0) << after[i].node;
        if (!turned) {
            EXPECT_EQ(after[i].rect, before[i].rect) << after[i].node;
        }
    }
}

TEST_F(RotationTest, ThePointerGoesByTheUprightBoxAroundATurnedNode) {
    // A 200 x 20 bar turned 45° covers the box ±77.8 round the middle; a press in its
    // corner, off the bar itself, still lands on it (kept simple on purpose).
    build(canvasOf(centred("Bar", 0, 0, 200, 20, 45)));
    canvases.refreshLayout();
    Vec2 corner = screenOf({375 + 70, 667 - 70});
    EXPECT_EQ(engine::ui::hitTest(canvases, corner).node, find("Canvas/Bar"));
    EXPECT_EQ(engine::ui::hitTest(canvases, screenOf({375 + 90, 667})).node, nullptr);
}

}  // namespace
