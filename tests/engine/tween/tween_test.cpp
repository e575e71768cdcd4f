/*
 * Plays tweens on a test world and compares node positions, setter values and callback counts at
 * chosen moments. A tween is described by a builder such as moveX or Sequence, started by the
 * system's play, advanced by the world's frames, and controlled afterwards through the handle that
 * play returns. Time passes only when a test runs frames, so each expected value can be worked out
 * from the elapsed time, the delay and the duration. Many callbacks write to locals by reference,
 * so those tweens have to be over, killed or left without further frames before the locals go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_world.h"
#include "engine/tween/tween_system.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
using testing_support::TestWorld;
namespace tw = engine::tween;
using tw::Ease;

// Frame length in seconds for run(). The durations in these tests are multiples of it, so that
// tweens end on a frame.
constexpr double kDt = 0.01;

// The system outlives the world here, so components being torn down can still reach it.
struct TweenTest : ::testing::Test {
    tw::TweenSystem tweens;
    TestWorld t;
    // Registering the system is what makes the world's frames advance the tweens.
    TweenTest() { t.world->addSystem(&tweens); }
    // Adding 0.5 rounds to the nearest frame count. A quotient that falls just under a whole
    // number, say 2.9999 for 0.03 s, would otherwise be cut to 2 frames and shift the later
    // checks.
    void run(double seconds) { t.frames(static_cast<int>(seconds / kDt + 0.5), kDt); }
    Node* node(Vec2 at = {}) {
        Node* n = t.world->createNode("Thing");
        n->setPosition({at, 0});
        return n;
    }
};

TEST_F(TweenTest, WaitsOutItsDelayAndReadsTheStartAfterIt) {
    Node* n = node({0, 0});
    tweens.play(tw::moveX(*n, 10, 0.1, {.delay = 0.05}));
    run(0.03);
    EXPECT_FLOAT_EQ(n->position().x, 0);
    // Moved by something else while the tween waits: that is where it starts from.
    n->setPosition({4, 0, 0});
    run(0.02);
    EXPECT_NEAR(n->position().x, 4, 1e-4);
    run(0.05);
    EXPECT_NEAR(n->position().x, 7, 1e-4);
    run(0.05);
    EXPECT_FLOAT_EQ(n->position().x, 10);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, KeepsZAndMovesInWorldOrLocalSpace) {
    Node* parent = node({0, 2});
    Node* child = t.world->createNode("Child", parent);
    child->setLocalPosition({1, 1, 5});
    // Two tweens share one node, each on its own axis, so neither may write back the other's
    // coordinate. The parent stands at y 2, which makes world y 0 the same as local y -2.
    tweens.play(tw::moveY(*child, 0, 0.1));
    tweens.play(tw::moveLocalX(*child, 3, 0.1));
    run(0.1);
    EXPECT_FLOAT_EQ(child->position().y, 0);
    EXPECT_FLOAT_EQ(child->localPosition().y, -2);
    EXPECT_FLOAT_EQ(child->localPosition().x, 3);
    EXPECT_FLOAT_EQ(child->localPosition().z, 5);
}

// A stick dips when water lands, settles a little, and rises a while later; water
// landing again cancels the rise where it is and dips from there.
TEST_F(TweenTest, StickDipsSettlesAndItsPendingRiseCanBeCancelled) {
    Node* base = node({0, 2});
    Node* stick = t.world->createNode("Stick", base);
    stick->setLocalPosition({0, -1, 0});
    const float rest = stick->position().y;  // 1 in the world
    bool risen = false;
    tw::TweenHandle rise;

    auto waterLands = [&] {
        // On the first call the handle is still empty and this does nothing. Later it stops a rise
        // that is pending or under way, which would otherwise pull against the new dip on the same
        // axis.
        rise.kill();
        float y = stick->position().y;
        tweens.play(tw::Sequence()
                        .append(tw::moveY(*stick, rest - 0.06f, 0.1))
                        .append(tw::moveY(*stick, rest - 0.05f, 0.02)));
        // Played next to the dip, not appended to it, so that it can be killed alone. The dip and
        // settling take 0.12 s, which leaves the stick resting for 0.15 s before this delay of
        // 0.27 s is over.
        rise = tweens.play(
            tw::moveY(*stick, rest, 0.15, {.delay = 0.27, .onComplete = [&] { risen = true; }}));
        // Returns the height at the moment of landing, read before any frame of the new dip has
        // run.
        return y;
    };

    waterLands();
    run(0.05);
    EXPECT_NEAR(stick->position().y, rest - 0.03f, 1e-4);
    run(0.05);
    EXPECT_NEAR(stick->position().y, rest - 0.06f, 1e-4);
    run(0.02);
    EXPECT_NEAR(stick->position().y, rest - 0.05f, 1e-4);
    run(0.15);  // the rise starts from the settled place
    EXPECT_NEAR(stick->position().y, rest - 0.05f, 1e-4);
    run(0.06);
    const float rising = rest - 0.03f;  // 0.4 of the way up
    EXPECT_NEAR(stick->position().y, rising, 1e-4);

    rise.kill();
    run(0.05);
    EXPECT_NEAR(stick->position().y, rising, 1e-4);

    // The kill left the stick at rest - 0.03. The new dip covers the 0.03 down to rest - 0.06, and
    // 0.03 s of its 0.1 s is three tenths of that, so it stands at rest - 0.039.
    EXPECT_NEAR(waterLands(), rising, 1e-4);
    run(0.03);  // the new dip reads its start where the stick was left
    EXPECT_NEAR(stick->position().y, rising + (rest - 0.06f - rising) * 0.3f, 1e-4);
    EXPECT_FALSE(risen);
    // With the 0.03 s already run this makes 0.42 s, exactly the delay of 0.27 plus the 0.15 of
    // the rise.
    run(0.39);
    EXPECT_TRUE(risen);
    EXPECT_FLOAT_EQ(stick->position().y, rest);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndCallsBackOnce) {
    Node* n = node();
    int done = 0;
    auto h = tweens.play(
        tw::scale(*n, 2.0f, 1.0, {.ease = Ease::OutBack, .onComplete = [&] { ++done; }}));
    run(0.1);
    EXPECT_TRUE(h.isActive());
    h.kill(true);
    EXPECT_EQ(done, 1);
    // The end value is exact although OutBack overshoots on its way, and z stays 1 because the
    // uniform scale covers x and y only.
    EXPECT_EQ(n->localScale(), (Vec3{2, 2, 1}));
    EXPECT_FALSE(h.isActive());
    // The tween is already over, so neither a second kill nor more frames may count the completion
    // again.
    h.kill(true);
    run(1);
    EXPECT_EQ(done, 1);

    // Without completion it stays where it was and calls nothing.
    auto quiet = tweens.play(tw::scale(*n, 4.0f, 1.0, {.onComplete = [&] { ++done; }}));
    run(0.5);
    quiet.kill();
    run(1);
    // The tween read its start as 2, where the first one ended, so half of the way to 4 is 3.
    EXPECT_NEAR(n->localScale().x, 3, 1e-4);
    EXPECT_EQ(done, 1);

    // Killed with completion while still waiting out its delay: it starts and ends at once.
    n->setLocalRotation(10);
    auto waiting = tweens.play(tw::rotateLocal(*n, 5, 1.0, {.delay = 2, .relative = true}));
    run(0.5);
    waiting.kill(true);
    // A relative target is added to the start: 10 + 5. The rotation set after the earlier tweens
    // is the start, because the delay had not run out yet.
    EXPECT_FLOAT_EQ(n->localRotation(), 15);
}

TEST_F(TweenTest, StopsSilentlyWhenItsNodeIsDestroyed) {
    Node* n = node();
    Node* panel = node();
    int calls = 0;
    float shown = 0;
    auto move = tweens.play(tw::move(*n, {5, 5}, 0.2, {.onComplete = [&] { ++calls; }}));
    tweens.play(tw::path(*n, {{1, 1}, {2, 0}}, 0.2, {.onUpdate = [&] { ++calls; }}));
    // This tween writes through a setter and has no node of its own. The link ties its life to the
    // panel, so the setter is not called once the panel is gone.
    auto count = tweens.play(tw::value(3, 5, 0.2, [&](float v) { shown = v; },
                                       {.onComplete = [&] { ++calls; }, .link = panel}));
    run(0.05);
    // The path's onUpdate has been counting during the frames so far; from zero, a call after the
    // nodes are destroyed shows up.
    calls = 0;
    n->destroy();
    panel->destroy();
    run(0.3);
    EXPECT_EQ(calls, 0);
    // A quarter of the way from 3 to 5 is 3.5. Reaching 5 would mean that the tween had run on, or
    // had been completed instead of dropped.
    EXPECT_LT(shown, 5);
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(count.isActive());
    move.kill(true);  // a handle to a lost tween is still safe
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, PausedPlayStopsScaledTweensButNotUnscaledOnes) {
    float scaled = 0, real = 0;
    tweens.play(tw::value(0, 1, 0.1, [&](float v) { scaled = v; }));
    tweens.play(tw::value(0, 1, 0.1, [&](float v) { real = v; }, {.unscaled = true}));
    run(0.05);
    // With the scale at 0 the world still runs frames, but scaled time stands still: the first
    // tween keeps its 0.5 while the unscaled one uses the same five frames to finish.
    t.world->setTimeScale(0);
    run(0.05);
    EXPECT_NEAR(scaled, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(real, 1);
    t.world->setTimeScale(1);
    run(0.05);
    EXPECT_FLOAT_EQ(scaled, 1);
}

// The node's own position is the start of the path, so the first leg runs from (0, 0) to (1, 0).
// Time is shared by length, a quarter of a second for each of the four units.
TEST_F(TweenTest, PathTweenPassesThroughItsPointsOnTime) {
    Node* coin = node({0, 0});
    // Legs of 1, 1 and 2 units: the points are reached at a quarter, half and the end.
    tweens.play(tw::path(*coin, {{1, 0}, {1, 1}, {-1, 1}}, 1.0));
    const Vec2 expected[] = {{1, 0}, {1, 1}, {0.292893f, 1.1f}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        run(0.25);
        if (i == 2) continue;  // between points: only the curve's own shape
        EXPECT_NEAR(coin->position().x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(coin->position().y, expected[i].y, 1e-4) << i;
    }
}

TEST_F(TweenTest, SequenceRunsAppendedInTurnAndJoinedAlongside) {
    Node* n = node({0, 0});
    std::vector<std::string> order;
    // Makes a callback that notes its name. The name is captured by value because the parameter is
    // gone when the callback runs; the list is captured by reference so that all of them add to
    // the same one.
    auto mark = [&](std::string what) { return [&order, what] { order.push_back(what); }; };
    // The timeline: x moves from 0 to 0.1 s with the scale alongside from 0 to 0.2, the interval
    // lasts until 0.3, and the second move ends at 0.4. What is appended after a join waits for
    // the longer of the two, here the scale.
    auto seq = tweens.play(tw::Sequence({.onComplete = mark("sequence")})
                               .appendCallback(mark("begin"))
                               .append(tw::moveX(*n, 1, 0.1, {.onComplete = mark("x")}))
                               .join(tw::scale(*n, 2.0f, 0.2, {.onComplete = mark("scale")}))
                               .appendInterval(0.1)
                               .appendCallback(mark("after interval"))
                               .append(tw::moveX(*n, 3, 0.1, {.onComplete = mark("x again")})));
    run(0.05);
    EXPECT_NEAR(n->position().x, 0.5f, 1e-4);
    // A quarter of the joined scale's 0.2 s has passed: 1 + 0.25 = 1.25.
    EXPECT_NEAR(n->localScale().x, 1.25f, 1e-4);
    run(0.2);  // 0.25: the joined scale is over, the interval has begun
    EXPECT_FLOAT_EQ(n->position().x, 1);
    EXPECT_FLOAT_EQ(n->localScale().x, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"begin", "x", "scale"}));
    run(0.1);  // 0.35: the second move (from 1, read when it started) is half way
    EXPECT_NEAR(n->position().x, 2, 1e-4);
    EXPECT_TRUE(seq.isPlaying());
    run(0.05);
    EXPECT_EQ(order, (std::vector<std::string>{"begin", "x", "scale", "after interval", "x again",
                                               "sequence"}));
    EXPECT_FALSE(seq.isActive());
}

TEST_F(TweenTest, KillingASequenceWithCompletionRunsTheRestOfItsTimeline) {
    Node* n = node({0, 0});
    std::vector<std::string> order;
    auto seq = tweens.play(tw::Sequence({.onComplete = [&] { order.push_back("end"); }})
                               .append(tw::moveX(*n, 1, 0.1))
                               .appendCallback([&] { order.push_back("middle"); })
                               .append(tw::moveY(*n, 1, 0.1)));
    run(0.05);
    // Killed half way through the first move. Completion has to finish that move, fire the
    // callback in the middle and carry out the y move that never started, all in timeline order
    // and before the sequence's own onComplete.
    seq.kill(true);
    EXPECT_EQ(n->position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(order, (std::vector<std::string>{"middle", "end"}));
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        tw::LoopMode mode;
        int loops;
        std::vector<float> expected;  // every 0.05 s
    };
    // A pass takes 0.1 s, so each has two samples, and a sample on the border shows the end of the
    // pass just finished. An even number of yoyo passes ends at the start value, an odd one at the
    // target. The extra last sample shows that nothing is written after the end.
    const Case cases[] = {
        {tw::LoopMode::Restart, 2, {0.5f, 1, 0.5f, 1, 1}},
        {tw::LoopMode::Yoyo, 2, {0.5f, 1, 0.5f, 0, 0}},
        {tw::LoopMode::Yoyo, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        float v = -1;
        int done = 0;
        // The setter and the callback refer to locals of this loop body, so the tween must finish
        // within the iteration; each list of samples is longer than its loops take.
        tweens.play(
            tw::value(0, 1, 0.1, [&](float x) { v = x; },
                      {.loops = c.loops, .loopMode = c.mode, .onComplete = [&] { ++done; }}));
        for (float want : c.expected) {
            run(0.05);
            EXPECT_NEAR(v, want, 1e-4);
        }
        // Completion belongs to the whole tween, not to each pass.
        EXPECT_EQ(done, 1);
    }

    Node* n = node();
    // A loop count of -1 never ends by itself. On a way back the whole sequence runs in reverse,
    // so y goes down before x does.
    auto forever = tweens.play(tw::Sequence({.loops = -1, .loopMode = tw::LoopMode::Yoyo})
                                   .append(tw::moveX(*n, 1, 0.1))
                                   .append(tw::moveY(*n, 1, 0.1)));
    run(3.05);  // 15 passes and a quarter: on the way back, moving y down
    EXPECT_FLOAT_EQ(n->position().x, 1);
    EXPECT_NEAR(n->position().y, 0.5f, 1e-4);
    forever.kill(true);
    // The end of the pass it was on, which was running back to the start.
    EXPECT_EQ(n->position(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, RestartingSequencePutsEveryValueBackBeforeEachPass) {
    Node* n = node();
    int passes = 0;
    tweens.play(tw::Sequence({.loops = 3})
                    .appendCallback([&] { ++passes; })
                    .append(tw::moveX(*n, 1, 0.1))
                    .append(tw::moveY(*n, 1, 0.1)));
    run(0.25);  // second pass, half way through x
    EXPECT_EQ(passes, 2);
    EXPECT_NEAR(n->position().x, 0.5f, 1e-4);
    // The first pass left y at 1. It reads 0 although the y move of this pass has not begun, so
    // the values are put back when the pass starts, not when each move does.
    EXPECT_FLOAT_EQ(n->position().y, 0);
    run(0.35);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(n->position(), (Vec3{1, 1, 0}));
}

TEST_F(TweenTest, CallbacksMayKillOthersThemselvesAndPlayNewOnes) {
    Node* n = node();
    Node* other = node();
    int selfDone = 0, otherDone = 0, laterDone = 0;
    // Declared ahead of the callback, which captures them by reference: self and later get their
    // values only after the lambda has been made.
    tw::TweenHandle self, victim, later;
    victim = tweens.play(tw::moveX(*other, 1, 0.2, {.onComplete = [&] { ++otherDone; }}));
    auto halfway = [&] {
        // Holds off until x reaches 0.5, at 0.1 s. The update then ends two tweens, one of them
        // its own, and adds a third while the system is in the middle of its frame.
        if (n->position().x < 0.5f) return;
        victim.kill();
        self.kill();
        later = tweens.play(tw::moveY(*n, 1, 0.1, {.onComplete = [&] { ++laterDone; }}));
    };
    self = tweens.play(
        tw::moveX(*n, 1, 0.2, {.onComplete = [&] { ++selfDone; }, .onUpdate = halfway}));
    run(0.1);
    EXPECT_FALSE(self.isActive());
    EXPECT_FALSE(victim.isActive());
    EXPECT_TRUE(later.isActive());
    run(0.3);
    // Both were killed without completion, so neither callback runs and x stays at the 0.5 where
    // it was stopped.
    EXPECT_EQ(selfDone, 0);
    EXPECT_EQ(otherDone, 0);
    EXPECT_EQ(laterDone, 1);
    EXPECT_FLOAT_EQ(n->position().x, 0.5f);

    // One played from a callback waits for the next frame, so a chain of instant ones
    // runs one a frame instead of holding the frame up.
    int ticks = 0;
    // A named std::function, so that the lambda can pass itself on; each call queues the next.
    std::function<void()> tick = [&] {
        ++ticks;
        tweens.after(0, tick);
    };
    tweens.after(0, tick);
    t.frames(3, kDt);
    EXPECT_EQ(ticks, 3);
    // The chain renews itself without end and counts into a local, so it is stopped before the
    // frames below.
    tweens.killAll();

    // Completing itself from its own update runs its completion once.
    int done = 0;
    tw::TweenHandle h;
    h = tweens.play(tw::value(0, 1, 1,
                              [&](float v) {
                                  // Completing writes the end value 1 through this same setter,
                                  // which asks for the kill again from inside the first one. That
                                  // nested request must not complete the tween a second time.
                                  if (v > 0.1f) h.kill(true);
                              },
                              {.onComplete = [&] { ++done; }}));
    run(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillsByTargetGroupOrAll) {
    Node* a = node();
    Node* b = node();
    float coins = 0;
    int completed = 0;
    auto onA = tweens.play(tw::moveX(*a, 1, 1));
    auto seqOnA = tweens.play(tw::Sequence().append(tw::delay(0.1)).append(tw::moveY(*a, 1, 1)));
    auto onB = tweens.play(tw::moveX(*b, 1, 1));
    auto coin1 = tweens.play(tw::value(0, 1, 1, [&](float v) { coins = v; }, {.group = "coins"}));
    auto coin2 = tweens.play(tw::delay(1, {.onComplete = [&] { ++completed; }, .group = "coins"}));
    // A sequence counts as tweening a node if one of its steps does, even a step still to come:
    // this one is in its delay when it is killed.
    tweens.killTarget(a);
    EXPECT_FALSE(onA.isActive());
    EXPECT_FALSE(seqOnA.isActive());
    EXPECT_TRUE(onB.isActive());
    EXPECT_TRUE(tweens.isTweening(b));
    EXPECT_FALSE(tweens.isTweening(a));
    // With completion the value runs to its end and the delay fires its callback, though no frame
    // has been run.
    tweens.killGroup("coins", true);
    EXPECT_FLOAT_EQ(coins, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(onB.isActive());

    // Everything at once, completing; a tween played from a completion keeps going.
    tw::TweenHandle replay;
    tweens.play(
        tw::moveY(*b, 2, 1, {.onComplete = [&] { replay = tweens.play(tw::moveY(*b, 0, 1)); }}));
    // Completes the two moves on b, to x 1 and y 2. The replay starts inside the first one's
    // callback, so the sweep must leave it alone; it is the one tween still active, and y is still
    // 2 as no frame has moved it.
    tweens.killAll(true);
    EXPECT_EQ(b->position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(tweens.activeCount(), 1u);
    EXPECT_TRUE(replay.isActive());
}

TEST_F(TweenTest, TweenPlayedDuringAFrameMovesFromTheNextOne) {
    struct Starter : engine::Component {
        tw::TweenHandle handle;
        // Runs inside the first frame, while the world is already updating, and finds the system
        // through the world.
        void onStart() override { handle = tw::of(world()).play(tw::moveX(node(), 1, 0.1)); }
    };
    Node* n = node();
    auto* starter = n->add<Starter>();
    t.frames(1, 0.05);
    EXPECT_TRUE(starter->handle.isActive());
    // The frame that started the tween does not count towards its time; otherwise x would be 0.5
    // here and 1 a frame later.
    EXPECT_FLOAT_EQ(n->position().x, 0);
    t.frames(1, 0.05);
    EXPECT_NEAR(n->position().x, 0.5f, 1e-4);
}

TEST_F(TweenTest, ColourAndFadeGoThroughSetters) {
    Color tint = Color::white();
    // Every channel moves, alpha too: black is opaque, so alpha falls from 1 to 0 while red climbs
    // from 0 to 1.
    tweens.play(
        tw::color(Color::black(), Color::white().withAlpha(0), 0.1, [&](Color c) { tint = c; }));
    run(0.05);
    EXPECT_NEAR(tint.r, 0.5f, 1e-4);
    EXPECT_NEAR(tint.a, 0.5f, 1e-4);

    Color panel{0.2f, 0.4f, 0.6f, 1};
    tweens.play(
        tw::fade([&] { return panel; }, [&](Color c) { panel = c; }, 0, 0.1, {.delay = 0.1}));
    // The delay uses 0.1 s, and the remaining 0.05 s is half of the fade, taking alpha from 1 to
    // 0.5. The other channels are passed through as the getter returns them.
    run(0.15);
    EXPECT_NEAR(panel.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(panel.g, 0.4f);
}

TEST_F(TweenTest, SceneLoadsEndTweensThatHoldNoLiveNode) {
    t.assets.write("Scenes/Next.json", R"({"objects": []})");
    Node* kept = node();
    t.world->keepAcrossLoads(kept);
    Node* gone = node();
    auto keptMove = tweens.play(tw::moveX(*kept, 1, 1));
    auto goneMove = tweens.play(tw::moveX(*gone, 1, 1));
    int called = 0;
    // With neither target nor link, this belongs to the scene that is being left and ends with it.
    // The one below is linked to the kept node, so it survives the load and makes the single call
    // counted later.
    auto loose = tweens.after(0.5, [&] { ++called; });
    auto tied = tweens.after(0.5, [&] { ++called; }, {.link = kept});
    ASSERT_TRUE(t.world->loadSceneNow("Next"));
    EXPECT_TRUE(keptMove.isActive());
    EXPECT_FALSE(goneMove.isActive());
    EXPECT_FALSE(loose.isActive());
    run(0.6);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(tied.isActive());
}

TEST(TweenHandle, OutlivesItsSystemSafely) {
    tw::TweenHandle h;
    {
        tw::TweenSystem system;
        h = system.play(tw::delay(1));
        EXPECT_TRUE(h.isActive());
    }
    // The handle is now the only thing left. It reports an ended tween, and kill and pause have no
    // effect instead of reaching into the destroyed system.
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(h.isPlaying());
    h.kill(true);
    h.pause();
}

}  // namespace
