/*
 * Pins down when coroutines resume relative to the world's frames. Small routines write events to
 * a Trace, which stamps them with the frame count, so an expected entry such as "half@30" fixes
 * both the order and the frame. The fixture supplies the world, the trace and a Host component
 * that owns the routines; tests start routines on a Host, advance time with frames() and compare.
 * Delayed calls and errors thrown inside a routine are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_world.h"

namespace {

using engine::Routine;
using testing_support::TestWorld;
namespace Wait = engine::Wait;

class Host : public engine::Component {};

struct Trace {
    std::vector<std::string> events;
    const engine::World* world = nullptr;
    void mark(const std::string& what) {
        events.push_back(what + "@" + std::to_string(world->time().frameCount));
    }
};

// The coroutine keeps the reference, not a copy, so the trace has to live as long as the routine
// may still resume.
Routine waitsSeconds(Trace& trace) {
    trace.mark("begin");
    co_await Wait::seconds(0.5);
    trace.mark("half");
    co_await Wait::seconds(0);
    trace.mark("zero");
}

Routine waitsFrames(Trace& trace) {
    trace.mark("begin");
    co_await Wait::frames(1);
    trace.mark("next");
    co_await Wait::frames(3);
    trace.mark("three");
}

Routine child(Trace& trace) {
    trace.mark("child");
    co_await Wait::frames(2);
    trace.mark("child-done");
}

Routine parent(Trace& trace) {
    trace.mark("parent");
    co_await child(trace);
    trace.mark("parent-after");
}

Routine instantChild(Trace& trace) {
    trace.mark("instant");
    // Without this keyword the function would not be a coroutine and would have no Routine to
    // return.
    co_return;
}

Routine parentOfInstant(Trace& trace) {
    co_await instantChild(trace);
    trace.mark("after-instant");
}

Routine forever(Trace& trace) {
    for (;;) {
        co_await Wait::frames(1);
        trace.mark("tick");
    }
}

// The step count is read after the wait, so the event names the step that woke the routine.
Routine stepper(Trace& trace, const engine::World& world) {
    co_await Wait::nextStep();
    trace.mark("step" + std::to_string(world.time().stepCount));
}

struct RoutineTest : ::testing::Test {
    TestWorld t;
    Trace trace;
    Host* host = nullptr;
    void SetUp() override {
        // mark() dereferences this pointer, and routines mark as soon as they start, so it must be
        // set first.
        trace.world = t.world.get();
        host = t.world->createNode("Host")->add<Host>();
    }
    using Events = std::vector<std::string>;
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenWaitsScaledSeconds) {
    host->startRoutine(waitsSeconds(trace));
    EXPECT_EQ(trace.events, (Events{"begin@0"}));
    t.frames(29);  // 29/60 s < 0.5 s
    EXPECT_EQ(trace.events.size(), 1u);
    t.frames(1);
    // A zero wait still lasts until the next frame.
    t.frames(1);
    EXPECT_EQ(trace.events, (Events{"begin@0", "half@30", "zero@31"}));
}

TEST_F(RoutineTest, WaitsFrames) {
    host->startRoutine(waitsFrames(trace));
    // One frame leads to frame 1 and three more to frame 4; the fifth shows that nothing else
    // follows.
    t.frames(5);
    EXPECT_EQ(trace.events, (Events{"begin@0", "next@1", "three@4"}));
}

TEST_F(RoutineTest, AwaitsAChildRoutine) {
    host->startRoutine(parent(trace));
    t.frames(3);
    // The child runs at once inside the parent's start, and the parent goes on in the same frame
    // in which the child ends.
    EXPECT_EQ(trace.events, (Events{"parent@0", "child@0", "child-done@2", "parent-after@2"}));

    trace.events.clear();
    host->startRoutine(parentOfInstant(trace));
    // A child that never waits costs no frame: both events are there before frames() is called
    // again.
    EXPECT_EQ(trace.events, (Events{"instant@3", "after-instant@3"}));
}

TEST_F(RoutineTest, WaitsForTheNextPhysicsStep) {
    t.frames(1, 0.02);
    host->startRoutine(stepper(trace, *t.world));
    t.frames(1, 0.01);  // no step yet
    EXPECT_TRUE(trace.events.empty());
    // The two 0.01 s frames add up to one 0.02 s step. It is the second step, after the one in the
    // first frame, and falls in frame 3.
    t.frames(1, 0.01);
    EXPECT_EQ(trace.events, (Events{"step2@3"}));
}

TEST_F(RoutineTest, StopsWithItsObjectOrWhenAsked) {
    auto handle = host->startRoutine(forever(trace));
    t.frames(2);
    EXPECT_EQ(trace.events.size(), 2u);
    handle.stop();
    EXPECT_FALSE(handle.running());
    t.frames(2);
    EXPECT_EQ(trace.events.size(), 2u);

    struct Case {
        const char* what;
        std::function<void(engine::Node&)> end;
    };
    for (const Case& c : {Case{"deactivated", [](engine::Node& n) { n.setActive(false); }},
                          Case{"destroyed", [](engine::Node& n) { n.destroy(); }}}) {
        engine::Node* node = t.world->createNode(c.what);
        auto h = node->add<Host>()->startRoutine(forever(trace));
        // This routine is suspended inside its child, so ending the object has to end a nested
        // pair, not just a single routine.
        auto childHandle = node->add<Host>()->startRoutine(parent(trace));
        trace.events.clear();
        c.end(*node);
        t.frames(1);  // a destroyed object is only gone once this frame ends
        trace.events.clear();
        // Three frames outlast the child's two-frame wait, so a surviving routine would have left
        // an event by now.
        t.frames(3);
        EXPECT_FALSE(h.running()) << c.what;
        EXPECT_FALSE(childHandle.running()) << c.what;
        EXPECT_TRUE(trace.events.empty()) << c.what;
    }
    EXPECT_EQ(t.world->scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsFireOnceInDueOrderAndDieWithTheirObject) {
    std::vector<int> fired;
    // The later call is registered first, so the expected {1, 2} shows that due time decides the
    // order, not registration.
    host->callAfter(0.2, [&] { fired.push_back(2); });
    host->callAfter(0.1, [&] { fired.push_back(1); });
    engine::Node* doomed = t.world->createNode("Doomed");
    doomed->add<Host>()->callAfter(0.1, [&] { fired.push_back(99); });
    doomed->destroy();
    t.frames(5);  // 0.083 s
    EXPECT_TRUE(fired.empty());
    // 15 frames in all make 0.25 s, past both due times. The doomed call was also due at 0.1 s, so
    // a missing 99 means it was dropped.
    t.frames(10);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_EQ(t.world->scheduler().pendingCalls(), 0u);
}

Routine throws() {
    // The wait puts the throw into a later frame, so the error comes up while the world is
    // resuming the routine, not inside startRoutine().
    co_await Wait::frames(1);
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineWithALogLine) {
    auto h = host->startRoutine(throws());
    t.frames(2);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(t.captured.contains("boom"));
}

}  // namespace
