/*
 * Tests the pool component on nodes in a test world, together with the countdown checker that
 * tells it when a copy may return. Instantiating the pool's template pre-warms it at once, with
 * inactive copies of the mould placed under a named child. Running frames advances the checkers
 * and makes the pool check the copies it has handed out. Messages land in t.captured, where the
 * tests count them.
 */
#include "game/pool/stage/stage_auto_restore_object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/test_world.h"
#include "game/game_setup.h"
#include "game/pool/stage/time_base_checker.h"

namespace {

using Com::ObjectPool::Pool::Stage::StageAutoRestoreObjectPool;
using Com::ObjectPool::Pool::Stage::TimeBaseChecker;
using testing_support::TestWorld;

struct StagePoolTest : ::testing::Test {
    TestWorld t;

    void SetUp() override {
        game::registerGameComponents(t.registry);
        // The position and scale are unusual on purpose: a pooled copy must drop the position to
        // zero but keep the scale of 2.
        t.assets.write("Prefabs/Spark.json",
                       R"({"name": "Spark", "scale": 2, "position": [7, 7]})");
    }

    // A pool object from its own template, its copies kept under the child "Idle".
    StageAutoRestoreObjectPool* makePool(int maxCount, int initCount,
                                         const std::string& mould = "Prefabs/Spark",
                                         const std::string& parent = "Idle") {
        // Writes the template anew on each call, so each test can choose its limits. mould and
        // parent are pasted into the JSON unescaped, so they must not contain quotes or
        // backslashes.
        t.assets.write("Prefabs/SparkPool.json",
                       R"({"name": "SparkPool", "position": [5, 5], "children": [{"name": "Idle"}],
                           "components": [{"type": "StageAutoRestoreObjectPool", "mould": ")" +
                           mould + R"(", "parent": ")" + parent + R"(", "maxCount": )" +
                           std::to_string(maxCount) + R"(, "initCount": )" +
                           std::to_string(initCount) + "}]}");
        engine::Node* node = t.world->instantiate("Prefabs/SparkPool");
        return node ? node->get<StageAutoRestoreObjectPool>() : nullptr;
    }
    engine::Node* idle() const { return t.world->find("SparkPool/Idle"); }
};

TEST_F(StagePoolTest, PreWarmingIsCappedAtMaxCount) {
    auto* pool = makePool(20, 30);
    ASSERT_NE(pool, nullptr);
    // The request for 30 is cut to 20 in the public field itself, and the empty log below shows
    // that this happens without a message.
    EXPECT_EQ(pool->initCount, 20);
    EXPECT_EQ(pool->IdleCount(), 20);
    EXPECT_EQ(pool->ActiveCount(), 0);
    ASSERT_EQ(idle()->childCount(), 20u);
    for (engine::Node* copy : idle()->children()) {
        EXPECT_EQ(copy->name(), "Spark");
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->localPosition(), (engine::Vec3{0, 0, 0}));
        EXPECT_EQ(copy->localScale(), (engine::Vec3{2, 2, 2}));
    }
    EXPECT_TRUE(t.captured.lines().empty());
}

TEST_F(StagePoolTest, TakingPastTheIdleMakesCopiesAndReturningPastMaxDestroysThem) {
    auto* pool = makePool(2, 2);
    std::vector<StageAutoRestoreObjectPool::Wrapper> taken;
    // The first two takes use up the idle copies, and the third makes a new one under the same
    // parent.
    for (int i = 0; i < 3; ++i) taken.push_back(pool->Take());
    EXPECT_EQ(idle()->childCount(), 3u);
    EXPECT_EQ(pool->IdleCount(), 0);
    EXPECT_EQ(pool->ActiveCount(), 3);
    for (auto& wrapper : taken) {
        engine::Node* copy = wrapper->Get().get();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeSelf());
        auto* checker = copy->add<TimeBaseChecker>();
        // A time of zero has already run out, so the first check returns all three. They go back
        // in the order taken: two fill the idle list, and the third is destroyed.
        checker->Init(0);
        wrapper->SetRestore(checker);
    }

    t.frames(1);
    EXPECT_EQ(pool->IdleCount(), 2);
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_FALSE(taken[0]->Get()->activeSelf());
    EXPECT_FALSE(taken[1]->Get()->activeSelf());
    EXPECT_FALSE(taken[2]->Get());  // the surplus is destroyed
    EXPECT_EQ(idle()->childCount(), 2u);
    // Reused oldest first.
    EXPECT_EQ(pool->Take()->Get().get(), taken[0]->Get().get());
}

TEST_F(StagePoolTest, ACopyDestroyedElsewhereIsDroppedFromTheChecks) {
    auto* pool = makePool(3, 1);
    auto wrapper = pool->Take();
    auto* checker = wrapper->Get()->add<TimeBaseChecker>();
    checker->Init(100);
    wrapper->SetRestore(checker);
    // The checker sits on the copy and dies with it. The pool therefore has to notice that the
    // copy is gone before asking the checker, or it would call into a destroyed component.
    wrapper->Get()->destroy();

    t.frames(2);
    EXPECT_FALSE(wrapper->Get());
    EXPECT_EQ(pool->ActiveCount(), 0);
    // A lost copy leaves the active count without becoming idle, so the take below has to make a
    // new one.
    EXPECT_EQ(pool->IdleCount(), 0);
    EXPECT_NE(pool->Take()->Get().get(), nullptr);
}

struct CountdownCase {
    const char* name;
    float seconds;
    int framesUntilRestore;  // of 0.125 s each
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages.
void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.name << " (" << c.seconds << " s)";
}

// Takes the world and registered components from StagePoolTest; WithParamInterface adds the
// parameter, since that base is not itself a parameterized test.
class TimeBaseCheckerTest : public StagePoolTest,
                            public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(TimeBaseCheckerTest, ReportsRestoreOnceItsTimeHasRunOut) {
    auto* checker = t.world->createNode("Timed")->add<TimeBaseChecker>();
    checker->Init(GetParam().seconds);
    // Asks before each frame, so the checker must refuse right up to the last one. For 0.3 s it
    // refuses at 0, 0.125 and 0.25 s and agrees at 0.375 s. With zero frames the loop is skipped,
    // and the checker must agree straight after Init().
    for (int i = 0; i < GetParam().framesUntilRestore; ++i) {
        EXPECT_FALSE(checker->Restore()) << "after " << i << " frames";
        t.frames(1, 0.125);
    }
    EXPECT_TRUE(checker->Restore());
}

INSTANTIATE_TEST_SUITE_P(Times, TimeBaseCheckerTest,
                         ::testing::Values(CountdownCase{"HalfASecond", 0.5f, 4},
                                           // Not a whole number of frames: the frame that
                                           // passes it ends the wait.
                                           CountdownCase{"BetweenFrames", 0.3f, 3},
                                           CountdownCase{"Zero", 0.0f, 0},
                                           CountdownCase{"Negative", -1.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StagePoolTest, AMissingMouldIsReportedOnceAndTakesGiveNothing) {
    auto* pool = makePool(5, 5, "Prefabs/NoSuchThing");
    EXPECT_EQ(pool->IdleCount(), 0);
    // Five copies were asked for, yet the missing mould gives one message, not one per attempt.
    ASSERT_EQ(t.captured.lines().size(), 1u);
    EXPECT_TRUE(t.captured.contains("Prefabs/NoSuchThing"));

    auto wrapper = pool->Take();
    // The wrapper itself exists but holds no node. The next check treats it like a vanished copy
    // and drops it from the active count.
    EXPECT_FALSE(wrapper->Get());
    t.frames(1);
    EXPECT_EQ(pool->ActiveCount(), 0);
}

TEST_F(StagePoolTest, AMissingParentChildIsReportedAndThePoolObjectHoldsTheCopies) {
    // The template only has a child called "Idle", so "Shelf" cannot be found, and the pool falls
    // back to its own node as the parent.
    auto* pool = makePool(2, 2, "Prefabs/Spark", "Shelf");
    ASSERT_EQ(t.captured.lines().size(), 1u);
    EXPECT_TRUE(
        t.captured.contains("SparkPool: StageAutoRestoreObjectPool has no child \"Shelf\""));
    EXPECT_EQ(pool->IdleCount(), 2);
    EXPECT_EQ(pool->node().childCount(), 3u);  // "Idle" and the two copies
}

}  // namespace
