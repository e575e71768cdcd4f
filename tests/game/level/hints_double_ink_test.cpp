/*
 * Tests the double ink offer and the star marks on the doubled bar. StartAfter() sets how the
 * earlier attempts went, which decides whether the button, the pointing finger and the attention
 * animation appear. Press() sends pointer events at world positions, the tip asks for a video, and
 * the bridge's reply decides whether PlayerSystem::IsDoubleInk is set and the bar swapped. The
 * offer stands only until ink is spent; after that the same spot is ordinary drawing ground. The
 * mark positions are checked both as plain numbers and on screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/state_machine.h"
#include "engine/core/world.h"
#include "engine/render/line_strip.h"
#include "engine/render/material.h"
#include "engine/render/sprite_view.h"
#include "game/config/conf.h"
#include "game/config/define.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/panels/tip_panel.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"
#include "level_fixture.h"

namespace {

using Define::TipType;
using engine::input::PointerAction;
using game_testing::LevelFixture;
using ServerBase::Config::Conf;

constexpr double kFrame = 1.0 / 60.0;

// Level 2 with star marks at 40 and 70 %, after attempts that went as given.
void StartAfter(LevelFixture& f, bool ranDry, int failures) {
    f.startLevel(2, [=] {
        Conf::Level[2].twoStar = 40;
        Conf::Level[2].threeStar = 70;
        PlayerSystem::IsShowDoubleInkTip = ranDry;
        PlayerSystem::ShowTipFailTimes = failures;
        PlayerSystem::FreeHintTimes = 1;
    });
}

// World position of the part that is pressed, as it is at this moment. The button moves while it
// is shown, so tests ask for it just before a press.
engine::Vec2 ButtonAt(LevelFixture& f) {
    return f.manager().doubleInkButton->find("DoubleInk")->position().xy();
}

// Times here count from the call, so presses can follow one another. Five frames take in the
// release on the third and leave two for the tip to open.
void Press(LevelFixture& f, engine::Vec2 at) {
    f.pointer({{kFrame, PointerAction::Down, at}, {3 * kFrame, PointerAction::Up, at}});
    f.frames(5);
}

TipPanel* OpenTip() {
    engine::Node* n = UIManager::Current ? UIManager::Current->node().find("TipPanel") : nullptr;
    return n && n->activeInHierarchy() ? n->get<TipPanel>() : nullptr;
}

// Buys double ink through the button and a video watched to the end.
void BuyDoubleInk(LevelFixture& f) {
    // The reply has to be in place before the confirm, which is what sends the video request. An
    // ASSERT in this helper leaves only the helper, so the caller checks IsDoubleInk itself.
    f.bridge.replies["showRewardsVideoAd"] = {"OnShowRewardsVideoAdFinished"};
    Press(f, ButtonAt(f));
    ASSERT_NE(OpenTip(), nullptr);
    OpenTip()->OnConfirmClick();
    f.frames(5);
}

// Either reason shows the button. Running dry also turns on the attention animation and suppresses
// the finger, even with enough failures, as the {true, 4} case shows.
struct OfferCase {
    bool ranDry;
    int failures;
    bool finger, button, attention;
};

// Global parameter 17 is 3 as shipped.
TEST(DoubleInkOffer, ShowsAfterRunningDryOrRepeatedFailuresAndTheFingerOnlyForFailures) {
    const OfferCase cases[] = {
        {false, 0, false, false, false}, {false, 2, false, false, false},
        {false, 3, true, true, false},   {true, 0, false, true, true},
        {true, 4, false, true, true},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(std::string(c.ranDry ? "ran dry" : "had ink") + ", " +
                     std::to_string(c.failures) + " failures");
        // A new fixture for each case, since the offer is decided when the level starts.
        LevelFixture f;
        StartAfter(f, c.ranDry, c.failures);
        GameManager& m = f.manager();
        EXPECT_EQ(m.finger->activeSelf(), c.finger);
        EXPECT_EQ(m.doubleInkButton->activeSelf(), c.button);
        EXPECT_EQ(m.doubleInkAnimator->enabled(), c.attention);
    }
}

TEST(DoubleInkOffer, BobsAtItsRestPlaceUnlessItCallsForAttention) {
    LevelFixture f;
    StartAfter(f, false, 3);
    GameManager& m = f.manager();
    f.runUntil(1.0);
    engine::Vec3 at = m.doubleInkButton->localPosition();
    EXPECT_NEAR(at.x, 1.1f, 1e-5);
    // After a second the radian is near 1, and 0.05 * sin(1) is about 0.042. Being more than 0.03
    // above the rest height shows that the button really moves; three failures without running dry
    // leave its animator off, so the bob is free to place it.
    EXPECT_NEAR(at.y, 3.1f + std::sin(m.radian) * 0.05f, 1e-5);
    EXPECT_GT(at.y, 3.1f + 0.03f);  // about sin(1) of the way up
}

// The offer never rests over a tap: with a tap where it would stand, it takes the next
// place that covers none (the level's own tap stands at the left, (-1.5, 3)).
TEST(DoubleInkOffer, RestsWhereItCoversNoTap) {
    struct Case {
        const char* name;
        std::vector<engine::Vec2> taps;  // more taps, world
        engine::Vec2 rest;
    };
    // The places are tried in order. A tap at (1.2, 3.0) blocks the first, (1.1, 3.1), the level's
    // own tap blocks the left one, and (0, 3.85) is next. A further tap at (0.2, 3.6) blocks that
    // too, and with nowhere free the offer goes back to the first place.
    const Case cases[] = {
        {"no tap near", {}, {1.1f, 3.1f}},
        {"a tap under it, the left one taken", {{1.2f, 3.0f}}, {0.0f, 3.85f}},
        {"every place taken: the first", {{1.2f, 3.0f}, {0.2f, 3.6f}}, {1.1f, 3.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture f;
        f.startLevel(2, [&] {
            for (engine::Vec2 at : c.taps) {
                engine::Node* tap = f.world->createNode("MoreTap");
                // The tag and the position are enough for the offer to keep clear of it; the node
                // gets no tap component.
                tap->setTag("Interactive");
                tap->setPosition({at.x, at.y, 0});
            }
        });
        engine::Vec3 rest = f.manager().doubleInkButtonPosition;
        EXPECT_NEAR(rest.x, c.rest.x, 1e-5);
        EXPECT_NEAR(rest.y, c.rest.y, 1e-5);
        EXPECT_FLOAT_EQ(rest.z, 11);
    }
}

TEST(DoubleInkOffer, AWatchedVideoDoublesTheBarAndPutsTheMarksOnItsScale) {
    LevelFixture f;
    StartAfter(f, true, 0);
    GameManager& m = f.manager();
    Press(f, ButtonAt(f));
    TipPanel* tip = OpenTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->tipType, TipType::DoubleInk);
    EXPECT_TRUE(PlayerSystem::IsClickDoubleInkButton);
    EXPECT_TRUE(m.lineCreator->node().children().empty());  // the press drew nothing

    f.bridge.replies["showRewardsVideoAd"] = {"OnShowRewardsVideoAdFinished"};
    tip->OnConfirmClick();
    f.frames(5);
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_TRUE(PlayerSystem::IsDoubleInk);
    EXPECT_FALSE(m.doubleInkButton->activeSelf());
    EXPECT_TRUE(m.doubleInkSlider->activeSelf());
    EXPECT_TRUE(m.doubleNum->activeSelf());
    ASSERT_EQ(m.standards.size(), 2u);
    // 40 % lies at -10.44 + 0.4 * 16.96 = -3.656, in the first half of the doubled bar. The 70 %
    // mark is in the second half and takes the higher order, 13.
    EXPECT_NEAR(m.standards[0]->localPosition().x, -3.656f, 1e-4);
    EXPECT_EQ(m.standards[0]->get<engine::render::SpriteView>()->order(), 11);
    EXPECT_NEAR(m.standards[1]->localPosition().x, 1.3472f, 1e-4);
    EXPECT_EQ(m.standards[1]->get<engine::render::SpriteView>()->order(), 13);

    // On screen the doubled bar spans the normal one, so a mark stands where the bar
    // ends when that much of the doubled ink is left.
    auto worldX = [&](float local) { return m.slider->transformPoint({local, 0}).x; };
    // The local span of 2 * 8.48 = 16.96 shrinks to the normal bar's 3.8 units, so the 40 % mark
    // ends up at world x = -0.38, just where it stood before the bar was doubled.
    EXPECT_NEAR(worldX(-10.44f), -1.9f, 1e-4);
    EXPECT_NEAR(worldX(-10.44f + 2 * 8.48f), 1.9f, 1e-4);
    EXPECT_NEAR(m.standards[0]->position().x, -1.9f + 0.4f * 3.8f, 1e-4);
    f.frames(2);
    EXPECT_FALSE(f.captured.contains("missing resource"));
}

TEST(DoubleInkOffer, AVideoNotWatchedToTheEndGrantsNothingAndTheOfferStays) {
    LevelFixture f;
    StartAfter(f, true, 0);
    GameManager& m = f.manager();
    Press(f, ButtonAt(f));
    ASSERT_NE(OpenTip(), nullptr);
    // The tip is already open, so this press must not lead to another video request; the one
    // counted below comes from the confirm.
    Press(f, ButtonAt(f));  // a second quick press asks nothing more
    // No reply is prepared in this test, so the request is recorded but no finish comes back.
    OpenTip()->OnConfirmClick();
    f.frames(10);
    EXPECT_EQ(f.bridge.textsOf("showRewardsVideoAd").size(), 1u);
    EXPECT_FALSE(PlayerSystem::IsDoubleInk);
    EXPECT_FALSE(m.doubleInkSlider->activeSelf());
    EXPECT_TRUE(m.doubleInkButton->activeSelf());

    OpenTip()->OnCloseClick();
    f.frames(2);
    // Closing the tip clears the flag, and the next press opens the offer again.
    EXPECT_FALSE(PlayerSystem::IsClickDoubleInkButton);
    Press(f, ButtonAt(f));
    ASSERT_NE(OpenTip(), nullptr);  // offered again
    EXPECT_EQ(OpenTip()->tipType, TipType::DoubleInk);
}

TEST(DoubleInkOffer, APressOnTheButtonAfterDrawingBeganIsAnOrdinaryPress) {
    LevelFixture f;
    StartAfter(f, true, 0);
    GameManager& m = f.manager();
    // Taken before the first stroke, because spending ink hides the button and the second press
    // must land where it stood.
    engine::Vec2 button = ButtonAt(f);
    // A short stroke well away from the button spends some ink.
    f.pointer({{kFrame, PointerAction::Down, {-2, -1}},
               {3 * kFrame, PointerAction::Move, {-1.7f, -1}},
               {5 * kFrame, PointerAction::Move, {-1.4f, -1}},
               {7 * kFrame, PointerAction::Up, {-1.4f, -1}}});
    f.frames(10);
    ASSERT_LT(PlayerSystem::PenPercent, 1);
    EXPECT_FALSE(m.doubleInkButton->activeSelf());

    float ink = PlayerSystem::PenPercent;
    // The stroke starts on the old button place and runs 0.6 units left. With the offer gone it
    // must open no tip and use ink like any other stroke.
    f.pointer({{kFrame, PointerAction::Down, button},
               {3 * kFrame, PointerAction::Move, button + engine::Vec2{-0.3f, 0}},
               {5 * kFrame, PointerAction::Move, button + engine::Vec2{-0.6f, 0}},
               {7 * kFrame, PointerAction::Up, button + engine::Vec2{-0.6f, 0}}});
    f.frames(10);
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_FALSE(PlayerSystem::IsClickDoubleInkButton);
    EXPECT_LT(PlayerSystem::PenPercent, ink);  // it drew
}

struct MarkCase {
    int percent;
    float x;
    int order;
};

// Up to and including 50 %, a mark is at -10.44 + 0.1696 * percent with order 11: 50 gives -1.96.
// Above that the order is 13 and x lies 0.0848, half a percent, to the left of the same scale: 70
// gives 1.432 - 0.0848 = 1.3472, and 100 gives 6.4352 where the bar ends at 6.52.
TEST(DoubleInkMarks, SitOnTheHalfTheyMarkWithTheBoundaryAtHalf) {
    const MarkCase cases[] = {
        {0, -10.44f, 11},   {40, -3.656f, 11}, {50, -1.96f, 11},
        {51, -1.8752f, 13}, {70, 1.3472f, 13}, {100, 6.4352f, 13},
    };
    for (const MarkCase& c : cases) {
        GameManager::StarMark mark = GameManager::DoubleInkStarMark(c.percent);
        EXPECT_NEAR(mark.x, c.x, 1e-4) << c.percent << " %";
        EXPECT_EQ(mark.order, c.order) << c.percent << " %";
    }
}

TEST(DoubleInkMarks, AreTakenAsTheDoubledInkRunsDown) {
    LevelFixture f;
    f.startLevel(2, [] {
        Conf::Level[2].twoStar = 40;
        Conf::Level[2].threeStar = 70;
        Conf::Level[2].coefficient = 10;
        PlayerSystem::SetPencilUseId(104);  // buff 20: 12 units a bar, 21.6 doubled
        PlayerSystem::IsShowDoubleInkTip = true;
    });
    BuyDoubleInk(f);
    GameManager& m = f.manager();
    // Without the doubled bar the same stroke would use most of the 12 units, and the checks below
    // would fail for the wrong reason.
    ASSERT_TRUE(PlayerSystem::IsDoubleInk);
    // A zigzag of about 9 units out of 21.6 leaves some 58 %: below the second mark,
    // above the first.
    std::vector<engine::input::PointerEvent> stroke{{kFrame, PointerAction::Down, {-2, -2}}};
    // One step is 0.05 across and 0.3 up or down, about 0.304 long, so 30 steps make 9.12 units.
    // That is 42 % of 21.6 and leaves about 58 %.
    for (int i = 1; i <= 30; ++i) {
        float x = -2 + 0.05f * static_cast<float>(i);
        stroke.push_back({(i + 1) * kFrame, PointerAction::Move, {x, -2 + 0.3f * (i % 2)}});
    }
    // There is no release: the last move comes at frame 31 and the pointer stays down, so the star
    // is lost while still drawing.
    f.pointer(stroke);
    f.frames(45);
    EXPECT_LT(PlayerSystem::PenPercent, 0.70f);
    EXPECT_GT(PlayerSystem::PenPercent, 0.40f);
    EXPECT_EQ(PlayerSystem::CurrentLevelStars, 2);
    EXPECT_TRUE(m.doubleNum->activeSelf());  // the double half is not spent yet
    // The lost mark shrinks away over some frames, so its scale is read half a second later.
    f.frames(30);
    EXPECT_EQ(m.standards[1]->localScale().x, 0);
    EXPECT_GT(m.standards[0]->localScale().x, 1);  // still widened against the bar
}

}  // namespace
