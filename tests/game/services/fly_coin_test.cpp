// Coins flying from a reward to the coin counter.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/core/player_system.h"
#include "game/services/global.h"
#include "services_fixture.h"

namespace {

using services_testing::ServicesFixture;

int flyingCoins(const engine::Node& parent) {
    int n = 0;
    for (const engine::Node* child : parent.children()) {
        n += child->name() == "Coin" && !child->isDestroyed();
    }
    return n;
}

// A reward panel and, in another branch of the canvas, the coin counter at the top left.
struct Flight {
    ServicesFixture f;
    engine::Node* panel = nullptr;
    // Yields null once the panel is destroyed, when the bare panel pointer may no longer be
    // followed.
    engine::NodeRef panelRef;
    engine::Node* counter = nullptr;
    engine::ui::Text* counterText = nullptr;
    int completed = 0;
    // The highest count seen after any frame of run, as coins come and go during a flight.
    int mostInFlight = 0;

    Flight() {
        panel = f.world->instantiate(
            nlohmann::json::parse(R"({"name": "RewardPanel", "position": [0, 300],
              "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1],
                              "sizeDelta": [0, 0]}]})"),
            f.canvas(), "test");
        engine::Node* bar = f.world->instantiate(
            nlohmann::json::parse(R"({"name": "TopBar", "components": [{"type": "RectLayout",
              "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [160, -80],
              "sizeDelta": [260, 90]}],
              "children": [{"name": "CoinImage", "position": [-80, 0], "components": [
                  {"type": "RectLayout", "sizeDelta": [70, 70]},
                  {"type": "Image", "atlas": "Common", "sprite": "coin"}]},
                {"name": "Text", "components": [{"type": "RectLayout"}, {"type": "Text"}]}]})"),
            f.canvas(), "test");
        panelRef = panel->ref();
        counter = bar->find("CoinImage");
        counterText = bar->find("Text")->get<engine::ui::Text>();
    }

    // PlayerSystem::Coins must already include the reward: with 1007 held, fly(7) counts from 1000
    // up to 1007. The callback captures this object, so it has to outlive the routine.
    void fly(int coins) {
        f.global().startRoutine(f.global().FlyCoin(panel, counter, counterText, coins,
                                                   PlayerSystem::Coins - coins,
                                                   [this] { ++completed; }));
    }
    void run(double seconds) {
        // Whole frames at 60 a second: 0.25 s gives 15.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            f.frames(1);
            // The panel may have gone with its scene.
            if (engine::Node* p = panelRef.get()) {
                mostInFlight = std::max(mostInFlight, flyingCoins(*p));
            }
        }
    }
    engine::Vec2 centre(const engine::Node& node) const {
        return node.get<engine::ui::RectLayout>()->canvasRect().center();
    }
};

TEST(FlyCoin, AtMostTwentyCoinsFlyAndTheEndIsToldOnce) {
    // Pairs of coins awarded and coins seen flying. Up to 20 they match; 21 and 500 both fly 20,
    // yet the counter still ends on the full sum, such as 1500 for 500.
    const std::pair<int, int> cases[] = {{1, 1}, {7, 7}, {20, 20}, {21, 20}, {500, 20}};
    for (const auto& [coins, flying] : cases) {
        SCOPED_TRACE(coins);
        Flight t;
        PlayerSystem::Coins = 1000 + coins;
        t.fly(coins);
        t.run(3);
        EXPECT_EQ(t.mostInFlight, flying);
        EXPECT_EQ(flyingCoins(*t.panel), 0);
        EXPECT_EQ(t.completed, 1);
        EXPECT_EQ(t.counterText->text(), std::to_string(1000 + coins));
    }
}

TEST(FlyCoin, EveryCoinEndsOnTheCounter) {
    Flight t;
    t.fly(12);
    t.run(0.7);  // every path (0.4 s, started within the first frames) is over
    // Coins that have arrived stay alive for a while, so all twelve can be measured here; by 3 s
    // they are gone.
    ASSERT_EQ(flyingCoins(*t.panel), 12);
    // Compared in canvas coordinates, because the coins and the counter hang under different
    // parents and their local positions do not match.
    engine::Vec2 target = t.centre(*t.counter);
    for (const engine::Node* coin : t.panel->children()) {
        engine::Vec2 at = t.centre(*coin);
        EXPECT_NEAR(at.x, target.x, 0.5f);
        EXPECT_NEAR(at.y, target.y, 0.5f);
    }
}

TEST(FlyCoin, CoinsStartBesideTheRewardAndBendOnTheWay) {
    Flight t;
    t.fly(20);
    // No frame has run yet: starting the routine already creates the first coin, still at its
    // starting point.
    ASSERT_EQ(flyingCoins(*t.panel), 1);
    engine::Vec3 first = t.panel->children().front()->localPosition();
    EXPECT_EQ(first.x, 188);
    EXPECT_EQ(first.y, -870);
    t.run(0.25);
    std::vector<engine::Vec2> midway;
    for (const engine::Node* coin : t.panel->children()) {
        midway.push_back({coin->localPosition().x, coin->localPosition().y});
    }
    t.run(0.5);
    // The flights are over after 0.75 s in all, so this coin's position is the counter's place in
    // the panel's own coordinates.
    engine::Vec3 end = t.panel->children().front()->localPosition();
    // A straight flight would keep every coin on the line from the start to the counter.
    engine::Vec2 from{188, -870};
    engine::Vec2 along = engine::Vec2{end.x, end.y} - from;
    int offTheLine = 0;
    for (engine::Vec2 p : midway) {
        engine::Vec2 rel = p - from;
        // The cross product divided by the length of the line is the distance from it. With along
        // (0, 100) and rel (10, 50) that is 1000 / 100 = 10, more than 5, so the coin counts as
        // off the line.
        offTheLine += std::abs(along.x * rel.y - along.y * rel.x) / along.length() > 5;
    }
    EXPECT_GT(offTheLine, 10);
}

TEST(FlyCoin, NoCoinsNoFlightAndNoEnd) {
    Flight t;
    t.fly(0);
    t.run(3);
    EXPECT_EQ(t.mostInFlight, 0);
    // With zero coins the end is not reported either, so a caller cannot rely on the callback to
    // go on.
    EXPECT_EQ(t.completed, 0);
}

TEST(FlyCoin, APanelDestroyedInFlightTakesItsCoinsAndNothingIsCalled) {
    Flight t;
    t.fly(5);
    t.run(0.5);
    t.panel->destroy();
    // The counter goes too, so the routine loses both its coins and its target while still under
    // way.
    t.counter->destroy();
    t.run(3);
    EXPECT_EQ(t.completed, 0);
}

}  // namespace
