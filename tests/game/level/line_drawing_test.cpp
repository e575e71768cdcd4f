/*
 * Draws strokes with scripted pointer events and checks what they lead to: ink and stars, physics
 * bodies, the preview at an obstacle, the lens and the line's colour. All but the colour test
 * begin with StartInkLevel, which fixes the length of a full ink bar so that the expected amounts
 * can be worked out by hand. A test then plays a drag, runs enough frames for its last event, and
 * reads GameManager, PlayerSystem's static values or the stroke nodes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/render/line_strip.h"
#include "engine/render/material.h"
#include "engine/ui/rect_layout.h"
#include "game/config/conf.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/level/layers.h"
#include "level_fixture.h"

namespace {

using engine::input::PointerAction;
using engine::input::PointerEvent;
using game_testing::LevelFixture;

constexpr double kFrame = 1.0 / 60.0;

// A level with coefficient 10 and the pencil of buff 20: a full bar is 12 units of travel.
void StartInkLevel(LevelFixture& f) {
    // The records are changed in the callback because the menu has loaded the tables by then and
    // the controller doesn't exist yet, so the level starts with these numbers.
    f.startLevel(1, [] {
        ServerBase::Config::Conf::Level[1].coefficient = 10;
        ServerBase::Config::Conf::Level[1].twoStar = 40;
        ServerBase::Config::Conf::Level[1].threeStar = 70;
        PlayerSystem::SetPencilUseId(104);
    });
}

// Down at `from`, then one move a frame in steps of 0.1 to `to`, held there.
std::vector<PointerEvent> Drag(engine::Vec2 from, engine::Vec2 to, bool release) {
    std::vector<PointerEvent> events{{0, PointerAction::Down, from}};
    // A drag of 3 units makes 30 moves: the first at frame 2, the last at frame 31, and the
    // release, if wanted, at frame 33. Callers must run at least that many frames. A distance that
    // rounds to zero steps gives no move at all.
    int steps = static_cast<int>(std::round(engine::distance(from, to) / 0.1f));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        events.push_back({(i + 1) * kFrame, PointerAction::Move, from + (to - from) * t});
    }
    if (release) events.push_back({(steps + 3) * kFrame, PointerAction::Up, to});
    return events;
}

// Each child of the line creator is one stroke, so an empty list means nothing was drawn. The
// nodes belong to the world.
std::vector<engine::Node*> Strokes(LevelFixture& f) {
    return f.manager().lineCreator->node().children();
}

TEST(LineInk, TravelSpendsInkByThePencilsCapacity) {
    for (bool doubleInk : {false, true}) {
        LevelFixture f;
        StartInkLevel(f);
        ASSERT_EQ(f.manager().penItem.buff, 20);
        PlayerSystem::IsDoubleInk = doubleInk;
        f.pointer(Drag({-1.5f, 0}, {1.5f, 0}, false));
        f.frames(40);
        // Three of 12 units leave 0.75. Double ink stretches the bar to 21.6 units, which is 1.8
        // times and not twice as much, and leaves about 0.861.
        float expected = doubleInk ? 1 - 3 / 21.6f : 0.75f;
        EXPECT_NEAR(PlayerSystem::PenPercent, expected, 1e-3) << "double ink " << doubleInk;
    }
}

TEST(LineInk, StarCountFallsWithTheInkLeft) {
    LevelFixture f;
    StartInkLevel(f);
    f.pointer(Drag({-2.5f, 0}, {2.5f, 0}, false));  // 5 of 12 units: 58 % left
    f.frames(60);
    // 7 / 12 is about 58 %, under the 70 set for three stars and over the 40 set for two, so just
    // the one star is lost.
    EXPECT_EQ(PlayerSystem::CurrentLevelStars, 2);
    EXPECT_TRUE(f.manager().isPlayHideStar2);
    EXPECT_FALSE(f.manager().isPlayHideStar1);
}

TEST(LineDrawing, APressWithoutMovementLeavesNothing) {
    LevelFixture f;
    StartInkLevel(f);
    f.pointer({{0, PointerAction::Down, {0, 0}}, {5 * kFrame, PointerAction::Up, {0, 0}}});
    f.frames(10);
    EXPECT_TRUE(Strokes(f).empty());
    EXPECT_FALSE(f.manager().isStartTime);
    EXPECT_EQ(f.manager().clickCount, 0);
    EXPECT_EQ(PlayerSystem::PenPercent, 1.0f);
}

TEST(LineDrawing, TheFirstStrokeBecomesAHeavyBodyAndReleasesTheWater) {
    LevelFixture f;
    StartInkLevel(f);
    f.pointer(Drag({-1.5f, 0}, {1.5f, 0}, true));
    // The drag ends at frame 33; the remaining 47 frames give the tap's halves time to swing open
    // to their full 30 degrees.
    f.frames(80);
    auto& m = f.manager();
    EXPECT_TRUE(m.isStartTime);
    EXPECT_EQ(m.clickCount, 1);
    EXPECT_EQ(m.glass->get<engine::physics::Body>()->type(), engine::physics::BodyType::Dynamic);
    engine::Node* left = m.waterTap[0]->find("Bubble/Left");
    engine::Node* right = m.waterTap[0]->find("Bubble/Right");
    EXPECT_NEAR(left->localRotation(), -30, 1e-3);
    EXPECT_NEAR(right->localRotation(), 30, 1e-3);

    auto strokes = Strokes(f);
    ASSERT_EQ(strokes.size(), 1u);
    auto* strip = strokes[0]->get<engine::render::LineStrip>();
    size_t segments = 0;
    float area = 0;
    for (engine::Node* child : strokes[0]->children()) {
        EXPECT_EQ(child->name(), "Collider");
        EXPECT_EQ(child->layer(), GameLayer::Line);
        auto* box = child->get<engine::physics::BoxCollider>();
        ASSERT_NE(box, nullptr);
        area += box->size().x * box->size().y * 0.5f;  // the segment's scale halves it
        ++segments;
    }
    // A line of n points has n - 1 segments, and each needs its own collider; a lower count would
    // leave a gap in the solid stroke.
    EXPECT_EQ(segments, strip->pointCount() - 1);
    auto* body = strokes[0]->get<engine::physics::Body>();
    EXPECT_EQ(body->type(), engine::physics::BodyType::Dynamic);
    // Mass is 500 per unit of summed collider area, with two percent allowed either way.
    EXPECT_NEAR(body->mass(), 500 * area, 0.02f * 500 * area);
}

TEST(LineDrawing, ASolidInThePathBlocksTheStrokeAndShowsThePreview) {
    LevelFixture f;
    StartInkLevel(f);
    engine::Node* wall = f.world->createNode("Wall");  // a still wall across the path
    // The wall covers x from -0.1 to 0.1 and y from -1 to 2, so the drag at y = 0.5 has to cross
    // it.
    wall->setPosition({0, 0.5f, 0});
    wall->add<engine::physics::BoxCollider>()->setSize({0.2f, 3});
    f.frames(2);
    float before = PlayerSystem::PenPercent;
    f.pointer(Drag({-1.5f, 0.5f}, {1.5f, 0.5f}, false));
    f.frames(40);
    auto& m = f.manager();
    EXPECT_TRUE(m.canCreate);
    EXPECT_TRUE(m.lineCreator->enabled());
    auto* strip = m.activeLine->get<engine::render::LineStrip>();
    ASSERT_NE(strip, nullptr);
    EXPECT_LT(strip->points().back().x, 0) << "the stroke stops before the wall";
    // The preview starts at the stroke's last point, so the two join without a gap.
    EXPECT_EQ(m.lineCreator->points().front(), strip->points().back());
    float spent = before - PlayerSystem::PenPercent;
    // From -1.5 to the wall's near face is 1.4 units, about 0.117 of the bar. The limit of 1.9
    // units leaves some slack but is well below the 3 units, or 0.25, of the whole drag.
    EXPECT_LT(spent, 1.9f / 12) << "no ink past the wall";
    // The pointer is still down beyond the wall, so this also shows that holding it there costs
    // nothing.
    float held = PlayerSystem::PenPercent;
    f.frames(10);
    EXPECT_EQ(PlayerSystem::PenPercent, held);
}

}  // namespace

namespace {

// While a stroke grows the lens shows, in the top corner away from the finger, and it
// goes when the finger lifts; the stroke takes the pencil material's colour.
TEST(LineDrawing, TheLensShowsAwayFromTheFingerWhileAStrokeGrows) {
    struct Case {
        const char* name;
        engine::Vec2 from, to;
        float anchorX;  // of the lens: 1 = right edge
    };
    for (const Case& c :
         {Case{"left_half", {-2, 0}, {-1, 0}, 1}, Case{"right_half", {1, 0}, {2, 0}, 0}}) {
        SCOPED_TRACE(c.name);
        LevelFixture f;
        StartInkLevel(f);
        f.pointer(Drag(c.from, c.to, false));
        f.frames(20);
        auto& m = f.manager();
        ASSERT_NE(m.magnifyGlass, nullptr);
        EXPECT_TRUE(m.magnifyGlass->activeSelf());
        EXPECT_TRUE(m.magnifyGlassBorder->activeSelf());
        auto* layout = m.magnifyGlass->get<engine::ui::RectLayout>();
        EXPECT_FLOAT_EQ(layout->anchorMin().x, c.anchorX);
        EXPECT_EQ(layout->anchorMin(),
                  m.magnifyGlassBorder->get<engine::ui::RectLayout>()->anchorMin());

        // The first script left the pointer down; this Up alone ends that press, timed from now.
        f.pointer({{0, PointerAction::Up, c.to}});
        f.frames(3);
        EXPECT_FALSE(m.magnifyGlass->activeSelf());
    }
}

TEST(LineDrawing, AStrokeIsDrawnInThePencilsShadeOfGrey) {
    LevelFixture f;
    // The level's own numbers stay as loaded here, since the colour depends on the pencil and not
    // on the ink.
    f.startLevel(1, [] { PlayerSystem::SetPencilUseId(101); });
    f.pointer(Drag({-2, 0}, {-1, 0}, false));
    f.frames(20);
    auto strokes = Strokes(f);
    ASSERT_EQ(strokes.size(), 1u);
    auto* strip = strokes[0]->get<engine::render::LineStrip>();
    ASSERT_NE(strip->material(), nullptr);
    // The visible colour is the line's colour times the material's, so the product is compared:
    // 149 / 255, about 0.584, on each of the three channels. Either factor may change as long as
    // the product holds.
    engine::Color line = strip->startColor(), tint = strip->material()->color();
    EXPECT_NEAR(line.r * tint.r, 149 / 255.0f, 1e-3);
    EXPECT_NEAR(line.g * tint.g, 149 / 255.0f, 1e-3);
    EXPECT_NEAR(line.b * tint.b, 149 / 255.0f, 1e-3);
    EXPECT_FLOAT_EQ(line.a * tint.a, 1);
}

}  // namespace
