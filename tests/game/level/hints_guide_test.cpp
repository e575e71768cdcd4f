/*
 * Plays the guide hand of a level through the whole game loop and checks when it shows, how it
 * moves and what ends it. StartWithHint plants a two-point hint line while the level is being put
 * together; the tests then run frames and read the hand's node through GameManager. Time is
 * counted from the end of startLevel. The positions expected in the stroke test repeat the two
 * points of kHint, so the two must change together.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_view.h"
#include "game/config/define.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/level/layers.h"
#include "game/panels/tip_panel.h"
#include "game/ui/ui_manager.h"
#include "level_fixture.h"

namespace {

using engine::input::PointerAction;
using game_testing::LevelFixture;

constexpr double kFrame = 1.0 / 60.0;

const char* kHint = R"({"name": "Hint1", "tag": "Hint",
  "components": [{"type": "LineStrip", "worldSpace": true, "points": [[-1.8, 0.4], [-0.5, -0.5]]}]})";

// The hint is made in the callback because startLevel destroys the menu's objects just before it
// and creates the controller just after. Made sooner, the hint would go with the menu; made later,
// it would miss the controller's first frame. The world owns the returned node.
engine::Node* StartWithHint(LevelFixture& f, int level) {
    engine::Node* hint = nullptr;
    f.startLevel(level, [&] {
        PlayerSystem::FreeHintTimes = 2;
        hint = f.world->instantiate(nlohmann::json::parse(kHint), nullptr, "guide test");
    });
    return hint;
}

// Null when the level has made no hand, as on level 2, so tests that use the node assert on it
// first.
engine::Node* Hand(LevelFixture& f) {
    return f.manager().guide.get();
}

// Down comes one frame from now and Up two frames later; five frames play both out.
void Press(LevelFixture& f, engine::Vec2 at) {
    f.pointer({{kFrame, PointerAction::Down, at}, {3 * kFrame, PointerAction::Up, at}});
    f.frames(5);
}

TEST(HintGuide, OnTheFirstLevelTheHintAndTheHandShowAtOnce) {
    LevelFixture f;
    engine::Node* hint = StartWithHint(f, 1);
    GameManager& m = f.manager();
    EXPECT_TRUE(hint->activeSelf());
    engine::Node* hand = Hand(f);
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->activeInHierarchy());
    EXPECT_EQ(hand->name(), "Guide");
    EXPECT_EQ(hand->layer(), GameLayer::Guide);
    EXPECT_EQ(hand->parent(), &engine::render::Camera::main(*f.world)->node());
    EXPECT_EQ(hand->localScale(), (engine::Vec3{0.5f, 0.5f, 0.5f}));
    auto* sprite = hand->get<engine::render::SpriteView>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->order(), 20);
    f.frames(1);
    ASSERT_NE(sprite->sprite(), nullptr);  // GameItem's "bi2b" was found
    EXPECT_FALSE(f.captured.contains("missing resource"));

    // The hint is already on screen: the button has nothing left to sell.
    EXPECT_FALSE(m.isHintButtonEnabled);
    EXPECT_EQ(m.hintButtonImage->material(), "Materials/Gray");
    // The count is still the two set before the start: showing the hint on level 1 used up none of
    // them.
    EXPECT_EQ(PlayerSystem::FreeHintTimes, 2);
}

TEST(HintGuide, OtherLevelsStartWithoutHintOrHand) {
    LevelFixture f;
    engine::Node* hint = StartWithHint(f, 2);
    f.frames(10);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(Hand(f), nullptr);
    EXPECT_TRUE(f.manager().isHintButtonEnabled);
    EXPECT_TRUE(f.manager().freeHint->activeSelf());
}

struct HandCase {
    double at;       // seconds since the level started
    engine::Vec2 p;  // world position of the hand
    float alpha;
};

TEST(HintGuide, TheHandDrawsTheStrokeFadesAndStartsOverEveryTwoAndAHalfSeconds) {
    // The hint drawing end to end: the hand traces the answer shown under it.
    const engine::Vec2 from{-1.8f, 0.4f};
    const engine::Vec2 to{-0.5f, -0.5f};
    // The rows fit a cycle of 2.5 s: one second along the line, a fade over 0.4 s, then nothing
    // visible until the next pass. At 0.5 s the hand is midway, at (-1.15, -0.05); at 1.2 s it
    // rests at the end with half its alpha gone.
    const HandCase cases[] = {
        {0.5, from + (to - from) * 0.5f, 1},
        {1.0, to, 1},
        {1.2, to, 0.5f},
        {1.4, to, 0},
        {2.4, to, 0},
        {2.5 + 0.25, from + (to - from) * 0.25f, 1},  // the second pass
        {2.5 + 1.2, to, 0.5f},
        {5.0 + 0.5, from + (to - from) * 0.5f, 1},  // and the third
    };
    LevelFixture f;
    StartWithHint(f, 1);
    engine::Node* hand = Hand(f);
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->position().x, from.x, 1e-4);
    EXPECT_NEAR(hand->position().y, from.y, 1e-4);
    auto* sprite = hand->get<engine::render::SpriteView>();
    // Rows must stay in rising order of time, since runUntil only moves forward and runs no frame
    // for a time already past.
    for (const HandCase& c : cases) {
        f.runUntil(c.at);
        SCOPED_TRACE("at " + std::to_string(c.at) + " s");
        // One frame's travel of slack: the hand moves about a unit a second.
        EXPECT_NEAR(hand->position().x, c.p.x, 0.03);
        EXPECT_NEAR(hand->position().y, c.p.y, 0.03);
        EXPECT_NEAR(sprite->color().a, c.alpha, 0.05);
    }
}

TEST(HintGuide, TheFirstPressAnywhereHidesTheHandForGood) {
    enum class Where { InTheLevel, OnAnOpenDialog };
    // Each case needs a fresh level, because one press ends the guide for the rest of it.
    for (Where where : {Where::InTheLevel, Where::OnAnOpenDialog}) {
        SCOPED_TRACE(where == Where::InTheLevel ? "in the level" : "on an open dialog");
        LevelFixture f;
        engine::Node* hint = StartWithHint(f, 1);
        f.runUntil(0.6);
        if (where == Where::OnAnOpenDialog) {
            UIManager::ShowPanel<TipPanel>({Define::TipType::ComingSoon});
            f.frames(2);
            // Drawing is off under the dialog, so the hand has to react to the press itself and
            // not to a stroke being started.
            ASSERT_FALSE(PlayerSystem::CanDrawLine);
        }
        Press(f, {1.5f, -1});
        engine::Node* hand = Hand(f);
        ASSERT_NE(hand, nullptr);
        EXPECT_FALSE(hand->activeSelf());
        EXPECT_FALSE(f.manager().isShowGuide);
        // At 6.5 s a loop still running would be 1.5 s into its third pass, with the hand at the
        // end of the line. The press came soon after 0.6 s, partway along, so an unchanged
        // position shows that the movement stopped too, not just the drawing.
        engine::Vec3 stoppedAt = hand->position();

        // Several passes later: the loop has ended, and the hint drawing stays.
        f.runUntil(6.5);
        EXPECT_FALSE(hand->activeSelf());
        EXPECT_EQ(hand->position(), stoppedAt);
        EXPECT_TRUE(hint->activeSelf());
    }
}

}  // namespace
