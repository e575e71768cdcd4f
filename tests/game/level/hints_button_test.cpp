/*
 * Tests the hint button from press to drawing: which offer the tip makes (free hint, coins or
 * video), what confirming it costs, and how the button stays off for the rest of the attempt. A
 * test puts a hint into the level during startLevel()'s setup or uses the scene's own, taps real
 * screen positions through the input system, and finds the tip through UIManager. The video is
 * played by the recording bridge, whose prepared reply decides whether it was watched. The last
 * test skips the button and checks the points a hint is drawn through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/line_strip.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/define.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/level/hint_script.h"
#include "game/panels/tip_panel.h"
#include "game/ui/button_effect.h"
#include "game/ui/ui_manager.h"
#include "level_fixture.h"

namespace {

using Define::TipType;
using engine::input::PointerAction;
using game_testing::LevelFixture;

constexpr double kFrame = 1.0 / 60.0;

// The shipped price of a hint (Global parameter 1).
constexpr int kPrice = 30;

// Called from startLevel()'s setup step, so the hint is in the scene before the level starts; the
// tests then expect the level to have hidden it. Malformed JSON throws.
engine::Node* AddHint(LevelFixture& f, const char* json) {
    return f.world->instantiate(nlohmann::json::parse(json), nullptr, "hints test");
}

const char* kPlainHint = R"({"name": "Hint1", "tag": "Hint",
  "components": [{"type": "LineStrip", "worldSpace": true, "points": [[-1, 0], [1, 0.5]]}]})";

// A press and release in the middle of an interface node, then time for the button's
// squash to run its action.
void Tap(LevelFixture& f, const engine::Node& node) {
    // The rectangle is worked out from the layout, so a panel that has just opened needs a refresh
    // first.
    f.canvases.refreshLayout();
    auto rect = f.canvases.screenRectOf(node);
    ASSERT_TRUE(rect) << node.path() << " is not on screen";
    engine::Vec2 middle{rect->x + rect->width / 2, rect->y + rect->height / 2};
    // Event times are on the world's clock, so they are counted from now: down one frame ahead, up
    // two frames later. The 30 frames run below cover both and the squash.
    double now = f.world->time().time;
    f.input.play({{now + kFrame, PointerAction::Down, middle},
                  {now + 3 * kFrame, PointerAction::Up, middle}},
                 false);
    f.frames(30);
}

// Null means no tip is showing, whether there is no UIManager, no panel node, or a panel that is
// inactive. Tests call it again after each step, since a panel found earlier says nothing about
// now.
TipPanel* OpenTip() {
    engine::Node* n = UIManager::Current ? UIManager::Current->node().find("TipPanel") : nullptr;
    return n && n->activeInHierarchy() ? n->get<TipPanel>() : nullptr;
}

// With a reply prepared, the bridge answers a video request with the finished callback. Without
// one the request is still made but no finish arrives, which stands for a video left early.
void WatchAdverts(LevelFixture& f, bool watched) {
    if (watched)
        f.bridge.replies["showRewardsVideoAd"] = {"OnShowRewardsVideoAdFinished"};
    else
        f.bridge.replies.erase("showRewardsVideoAd");
}

TEST(HintButton, AFreeHintIsUsedOnceAndGreysTheButtonForTheAttempt) {
    LevelFixture f;
    engine::Node* hint = nullptr;
    f.startLevel(2, [&] {
        // The count is set both in the field and through the setter, because the field and
        // GetFreeHitTimes() are both checked after the hint is used.
        PlayerSystem::FreeHintTimes = 2;
        PlayerSystem::SetFreeHintTimes(2);
        PlayerSystem::Coins = 100;
        hint = AddHint(f, kPlainHint);
    });
    GameManager& m = f.manager();
    ASSERT_NE(m.freeHint, nullptr);
    EXPECT_TRUE(m.freeHint->activeInHierarchy());
    EXPECT_EQ(m.freeHintCount->text(), "2");
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(m.hintButtonImage->material(), "");

    Tap(f, m.hintButton->node());
    TipPanel* tip = OpenTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->tipType, TipType::FreeHintTimes);
    Tap(f, tip->confirmButton->node());

    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_EQ(PlayerSystem::FreeHintTimes, 1);
    EXPECT_EQ(PlayerSystem::GetFreeHitTimes(), 1);
    EXPECT_EQ(PlayerSystem::Coins, 100);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(m.freeHint->activeSelf());
    EXPECT_EQ(m.hintButtonImage->material(), "Materials/Gray");

    // Long past the button's own cool-down, which turns buttons back on: still greyed,
    // and a press sells nothing.
    f.frames(240);
    EXPECT_FALSE(m.hintButton->interactable());
    Tap(f, m.hintButton->node());
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_EQ(PlayerSystem::FreeHintTimes, 1);
    EXPECT_EQ(PlayerSystem::Coins, 100);
    EXPECT_FALSE(m.freeHint->activeSelf());
}

TEST(HintButton, WithoutFreeHintsCoinsAndVideoTakeTurnsAcrossAttempts) {
    LevelFixture f;
    f.startLevel(2, [] {
        PlayerSystem::FreeHintTimes = 0;
        PlayerSystem::SetFreeHintTimes(0);
        PlayerSystem::Coins = 100;
        // A level start costs one energy, so ten covers the first start and the three reloads in
        // the loop.
        PlayerSystem::Energy = 10;
    });
    WatchAdverts(f, true);
    std::vector<TipType> offered;
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
        // The scene is loaded directly, without the reload button, so no failure is counted.
        // PlayerSystem is static and carries the coins and the turn over to the next attempt.
        f.world->loadSceneNow("2");
        f.frames(2);
        GameManager& m = f.manager();
        EXPECT_FALSE(m.freeHint->activeSelf());  // no free hints: no badge
        ASSERT_FALSE(m.hints.empty());
        EXPECT_FALSE(m.hints.front()->activeSelf());

        Tap(f, m.hintButton->node());
        TipPanel* tip = OpenTip();
        ASSERT_NE(tip, nullptr);
        offered.push_back(tip->tipType);
        Tap(f, tip->confirmButton->node());
        f.frames(3);
        EXPECT_EQ(OpenTip(), nullptr);
        EXPECT_TRUE(m.hints.front()->activeSelf());
        EXPECT_FALSE(m.isHintButtonEnabled);
    }
    EXPECT_EQ(offered, (std::vector<TipType>{TipType::SpendCoins, TipType::WatchVideo,
                                             TipType::SpendCoins}));
    // Attempts one and three paid with coins: 100 - 30 - 30 = 40. The flag is left true by the
    // last coin purchase, which makes a video the next offer.
    EXPECT_EQ(PlayerSystem::Coins, 100 - 2 * kPrice);
    EXPECT_TRUE(PlayerSystem::IsWatchVedio);
}

TEST(HintButton, AHintVideoNotWatchedToTheEndShowsNothing) {
    LevelFixture f;
    engine::Node* hint = nullptr;
    f.startLevel(2, [&] {
        PlayerSystem::FreeHintTimes = 0;
        // True makes the offer a video even though there are coins enough for the price, so no
        // coin hint has to be bought first.
        PlayerSystem::IsWatchVedio = true;
        PlayerSystem::Coins = 100;
        hint = AddHint(f, kPlainHint);
    });
    WatchAdverts(f, false);
    GameManager& m = f.manager();
    Tap(f, m.hintButton->node());
    TipPanel* tip = OpenTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->tipType, TipType::WatchVideo);
    Tap(f, tip->confirmButton->node());
    f.frames(10);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(m.isHintButtonEnabled);
    // An unfinished video does not use up its turn: the flag stays true and the next tip offers a
    // video again, not coins.
    EXPECT_TRUE(PlayerSystem::IsWatchVedio);
    EXPECT_EQ(PlayerSystem::Coins, 100);

    Tap(f, tip->closeButton->node());
    EXPECT_EQ(OpenTip(), nullptr);
    EXPECT_TRUE(PlayerSystem::CanDrawLine);
    // The button takes no press while it cools down, so the tap waits 150 frames, or 2.5 s.
    f.frames(150);  // the button's cool-down
    Tap(f, m.hintButton->node());
    ASSERT_NE(OpenTip(), nullptr);  // asked again
    EXPECT_EQ(OpenTip()->tipType, TipType::WatchVideo);
}

// --- the hint drawing -------------------------------------------------------------------

TEST(HintDrawing, RunsThroughItsMarkersAndLeavesOutTheLabels) {
    LevelFixture f;
    engine::Node* markers = nullptr;
    engine::Node* plain = nullptr;
    f.startLevel(2, [&] {
        // The hint stands at x = 0.5, so its markers at -1, 1 and 2 give world points at -0.5, 1.5
        // and 2.5. Num1 lies between them in the list but adds no point, and the strip's own (9,
        // 9) is replaced. These values are exact as floats, so the points can be compared with ==.
        markers = AddHint(f, R"({"name": "Hint1", "tag": "Hint", "position": [0.5, 0],
          "components": [{"type": "LineStrip", "worldSpace": true, "points": [[9, 9]]}],
          "children": [{"name": "Point0", "position": [-1, 1]},
                       {"name": "Num1", "position": [0, 3]},
                       {"name": "Point1", "position": [1, 0.5]},
                       {"name": "Point2", "position": [2, -1]}]})");
        plain = AddHint(f, kPlainHint);
    });
    PlayerSystem::OnShowHint(true);
    f.frames(2);
    auto* line = markers->get<engine::render::LineStrip>();
    ASSERT_NE(markers->get<HintScript>(), nullptr);
    EXPECT_EQ(markers->get<HintScript>()->line, line);
    EXPECT_EQ(line->points(), (std::vector<engine::Vec2>{{-0.5f, 1}, {1.5f, 0.5f}, {2.5f, -1}}));
    EXPECT_EQ(line->startColor(), engine::Color::white());

    // A marker riding on a moving part takes the drawing with it.
    markers->find("Point2")->setLocalPosition({2, -2, 0});
    f.frames(1);
    EXPECT_EQ(line->points().back(), (engine::Vec2{2.5f, -2}));

    // A hint without markers keeps the points it was written with.
    EXPECT_EQ(plain->get<engine::render::LineStrip>()->points(),
              (std::vector<engine::Vec2>{{-1, 0}, {1, 0.5f}}));
}

}  // namespace
