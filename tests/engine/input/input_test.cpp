/*
 * Checks how pointer input reaches the game: events pushed live, scripts played at their game
 * time, and the text form in which scripts are written and read. Events wait in the input system
 * until a frame of the world turns them into the pressed, held and released state. The last part
 * records a run, sends the recording through the text form and plays it again, expecting the same
 * state in every frame.
 */
#include <gtest/gtest.h>

#include "../test_world.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer_script.h"

namespace {

using engine::Vec2;
using engine::input::InputSystem;
using engine::input::PointerAction;
using engine::input::PointerEvent;
using testing_support::TestWorld;

// World = screen / 100, y up, for checking conversions.
struct HundredToOne : engine::input::CoordinateMapper {
    // Screen (100, 200) is world (1, -2). The sign of y changes because screen y grows downwards.
    Vec2 screenToWorld(Vec2 s) const override { return {s.x / 100, -s.y / 100}; }
    Vec2 worldToScreen(Vec2 w) const override { return {w.x * 100, -w.y * 100}; }
};

struct InputTest : ::testing::Test {
    TestWorld t;
    InputSystem input;
    HundredToOne mapper;
    void SetUp() override {
        input.setMapper(&mapper);
        t.world->addSystem(&input);
    }
    // Members are destroyed in reverse order, so input goes before t. Taking it out here keeps the
    // world from holding a pointer to a system that no longer exists.
    void TearDown() override { t.world->removeSystem(&input); }
};

TEST_F(InputTest, LiveEventsShowForExactlyOneFrame) {
    input.push(PointerAction::Down, {100, 200});
    t.frames(1);
    EXPECT_TRUE(input.pointer().pressed);
    EXPECT_TRUE(input.pointer().held);
    EXPECT_EQ(input.pointer().world, (Vec2{1, -2}));
    t.frames(1);
    EXPECT_FALSE(input.pointer().pressed);
    EXPECT_TRUE(input.pointer().held);

    // A tap within one frame is both a press and a release.
    input.push(PointerAction::Up, {100, 200});
    input.push(PointerAction::Down, {300, 0});
    input.push(PointerAction::Up, {300, 0});
    t.frames(1);
    // Up, Down and Up all fall into this frame. The pressed and released flags tell that each
    // happened, while held and the position show the state after the last event.
    EXPECT_TRUE(input.pointer().released);
    EXPECT_TRUE(input.pointer().pressed);
    EXPECT_FALSE(input.pointer().held);
    EXPECT_EQ(input.pointer().screen, (Vec2{300, 0}));
}

TEST_F(InputTest, ScriptsPlayAtTheirGameTimeInWorldOrScreenUnits) {
    // A line holds time, action, x and y. Empty lines and whatever follows a # are skipped.
    auto parsed = engine::input::parsePointerScript(
        "# a short stroke\n0.05 down 1 -1\n\n0.10 move 2 -1  # on\n0.20 up 2 -1\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // With true the positions are world units and the screen position comes from the mapper: world
    // (1, -1) shows as screen (100, 100). The call with false further down goes the other way.
    input.play(parsed.events, true);
    EXPECT_DOUBLE_EQ(input.scriptEnd(), 0.20);
    t.frames(2);  // 0.033 s
    EXPECT_FALSE(input.pointer().held);
    t.frames(1);  // 0.05 s
    EXPECT_TRUE(input.pointer().pressed);
    EXPECT_EQ(input.pointer().screen, (Vec2{100, 100}));
    t.frames(3);  // 0.10 s
    EXPECT_EQ(input.pointer().world, (Vec2{2, -1}));
    EXPECT_FALSE(input.scriptFinished());
    t.frames(6);  // 0.20 s
    EXPECT_TRUE(input.pointer().released);
    EXPECT_TRUE(input.scriptFinished());

    // Time 0 already lies behind the game time of 0.20 s; such an event is not dropped but comes
    // in the next frame.
    input.play({{0, PointerAction::Down, {50, 50}}}, false);
    t.frames(1);
    EXPECT_EQ(input.pointer().world, (Vec2{0.5f, -0.5f}));
}

TEST(PointerScript, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"0 down 1 1\n0.1 wiggle 1 1\n", "line 2: unknown action \"wiggle\""},
                          Case{"\n\n0.1 down 1\n", "line 3: expected two numbers"},
                          Case{"soon down 1 1\n", "line 1: expected a time"},
                          Case{"0.5 down 1 1\n0.2 up 1 1\n", "line 2: times must not go backwards"},
                          Case{"0 down 1 1 1\n", "line 1: unexpected \"1\""},
                          Case{"-1 down 0 0\n", "line 1: expected a time"},
                          Case{"inf down 0 0\n", "line 1: expected a time"},
                          Case{"0 down nan 0\n", "line 1: expected two numbers"},
                          Case{"0 down 1 1\n1e9 up 1 1\n", "line 2: the time 1e9 is past"},
                          Case{"3600.5 down 0 0\n", "line 1: the time 3600.5 is past"},
                          Case{"0 down 1e30 0\n", "line 1: the position 1e30 is out of range"},
                          Case{"0 down 0 -10000.01\n", "line 1: the position -10000.01 is out"},
                          Case{"0 down 1e999 0\n", "line 1: expected two numbers"}}) {
        auto parsed = engine::input::parsePointerScript(c.text);
        EXPECT_FALSE(parsed.ok()) << c.text;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        // One bad line voids the whole script: the first case has a good line before the bad one
        // and still yields no events.
        EXPECT_TRUE(parsed.events.empty());
    }
}

TEST(PointerScript, TheBoundsThemselvesAreAllowed) {
    auto parsed = engine::input::parsePointerScript("0 down -10000 10000\n3600 up 10000 -10000\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.events.size(), 2u);
}

TEST(PointerScript, FormatReadsBackBitForBit) {
    // Frame times and positions that no short decimal holds.
    std::vector<PointerEvent> events{{1.0 / 60, PointerAction::Down, {0.1f, -1.0f / 3}},
                                     {7.0 / 60 + 1e-12, PointerAction::Move, {1e-7f, 9999.99f}},
                                     {2.0 / 3, PointerAction::Up, {-2.3035231f, 0}}};
    auto parsed = engine::input::parsePointerScript(engine::input::formatPointerScript(events));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.events.size(), 3u);
    for (size_t i = 0; i < events.size(); ++i) {
        // Exact comparison: EXPECT_DOUBLE_EQ would let a few units in the last place pass. The
        // text therefore needs up to 17 significant digits for a time, or the 1e-12 added above
        // could get lost.
        EXPECT_EQ(parsed.events[i].time, events[i].time);
        EXPECT_EQ(parsed.events[i].position, events[i].position);
    }
}

// The pointer as components see it, frame by frame.
struct Seen {
    bool pressed, held, released;
    Vec2 world;
    // Compares the world position exactly as well, so a replay that is off by one bit counts as
    // different.
    bool operator==(const Seen&) const = default;
};

// Plays a script in a new world and returns the pointer state of 90 frames. Script times count
// from the start of play. The script is taken by value because its times are shifted here; record
// may be null when the history is not wanted.
std::vector<Seen> playAndWatch(std::vector<PointerEvent> script,
                               std::vector<PointerEvent>* record) {
    TestWorld t;
    InputSystem input;
    HundredToOne mapper;
    input.setMapper(&mapper);
    t.world->addSystem(&input);
    input.keepHistory(true);
    t.frames(7);  // the level's start-up: recordings are timed from where play began
    double origin = t.world->time().time;
    // History times count from origin, and script times are moved up by it. After 7 frames origin
    // is about 0.117 s, so an event at 0.017 plays at about 0.134 and is recorded as 0.017 again.
    // That is why a recording can be passed back in as a script.
    input.restartHistory(origin);
    for (auto& e : script) e.time += origin;
    input.play(std::move(script), true);
    std::vector<Seen> seen;
    // 90 frames are 1.5 s, which leaves room after the last event of the script below, at about
    // 0.76 s.
    for (int i = 0; i < 90; ++i) {
        t.frames(1);
        const auto& p = input.pointer();
        seen.push_back({p.pressed, p.held, p.released, p.world});
    }
    if (record) *record = input.history();
    t.world->removeSystem(&input);
    return seen;
}

TEST(PointerScript, ARecordingReplaysEveryEventInTheFrameItCameIn) {
    // Input as a hand gives it: times off the frame grid, positions the camera mapping
    // does not give back exactly.
    std::vector<PointerEvent> live;
    double time = 0.017;
    for (int i = 0; i < 40; ++i) {
        auto action = i == 0    ? PointerAction::Down
                      : i == 39 ? PointerAction::Up
                                : PointerAction::Move;
        live.push_back({time, action, {0.1234567f * i - 2.3f, -0.0987654f * i}});
        // The gaps go round 0.0131, 0.0191 and 0.0251 s. With frames of about 0.0167 s, one frame
        // can take two events and another none.
        time += 0.0131 + 0.006 * (i % 3);
    }
    std::vector<PointerEvent> recorded;
    auto first = playAndWatch(live, &recorded);
    ASSERT_EQ(recorded.size(), live.size());
    auto replay = engine::input::parsePointerScript(engine::input::formatPointerScript(recorded));
    ASSERT_TRUE(replay.ok()) << replay.error;
    EXPECT_EQ(playAndWatch(replay.events, nullptr), first);
}

TEST(PointerScript, FormatReadsBack) {
    std::vector<PointerEvent> events{{0.5, PointerAction::Down, {1.25f, -3.5f}},
                                     {0.75, PointerAction::Move, {2, 0}},
                                     {1.0, PointerAction::Up, {2, 0}}};
    auto parsed = engine::input::parsePointerScript(engine::input::formatPointerScript(events));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.events.size(), 3u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_DOUBLE_EQ(parsed.events[i].time, events[i].time);
        // The bit-for-bit test compares only times and positions; here the action of each event is
        // compared as well.
        EXPECT_EQ(parsed.events[i].action, events[i].action);
        EXPECT_EQ(parsed.events[i].position, events[i].position);
    }
}

}  // namespace
