/*
 * Tests a state machine that plays one clip per state and moves on by triggers, flags or the end
 * of a clip. The fixture builds a panel in code with four states, whose clips fade a swatch's
 * alpha, and records each state entered. The tests set a trigger or flag, step frames and read the
 * state and the alpha. The frame that changes state shows the new clip at time 0, and later frames
 * advance it, so frame counts here are one more than the clip length suggests. The last test
 * builds a machine from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../test_world.h"
#include "anim_support.h"
#include "engine/anim/anim_components.h"
#include "engine/anim/state_machine.h"

namespace {

using anim_testing::Swatch;
using engine::Node;
using engine::anim::Clip;
using engine::anim::Key;
using engine::anim::Property;
using engine::anim::StateMachine;
using testing_support::TestWorld;

// With 0 seconds both keys fall at time 0 and the clip has no length, which is how Hidden sets its
// alpha and is done at once.
std::shared_ptr<Clip> fade(float from, float to, double seconds) {
    auto clip = std::make_shared<Clip>();
    clip->name = "fade";
    clip->add(
        {.property = Property::Alpha, .keys = {Key::number(0, from), Key::number(seconds, to)}});
    return clip;
}

// A panel that fades in on "Show", settles into a pulse once the fade has played, and
// fades out on "Hide" unless it is locked.
struct StateMachineTest : ::testing::Test {
    TestWorld t;
    Node* panel = nullptr;
    Swatch* look = nullptr;
    StateMachine* states = nullptr;
    std::vector<std::string> entered;

    StateMachineTest() {
        panel = t.world->createNode("Panel");
        look = panel->add<Swatch>();
        states = panel->add<StateMachine>();
        // No initial state is named here; the tests expect the machine to start in Hidden, the
        // first one added.
        states->addState("Hidden", fade(0, 0, 0));
        states->addState("Showing", fade(0, 1, 0.2));
        states->addState("Shown", fade(1, 0.5, 0.5), true);
        states->addState("Hiding", fade(1, 0, 0.1));
        states->addTransition({.from = "Hidden", .to = "Showing", .trigger = "Show"});
        states->addTransition({.from = "Showing", .to = "Shown", .onEnd = true});
        // The star matches whatever state the machine is in. Both conditions are needed: the
        // trigger set and Locked false.
        states->addTransition(
            {.from = "*", .to = "Hiding", .trigger = "Hide", .bools = {{"Locked", false}}});
        states->addTransition({.from = "Hiding", .to = "Hidden", .onEnd = true});
        states->onStateEntered([this](const std::string& s) { entered.push_back(s); });
    }
};

TEST_F(StateMachineTest, TriggerMovesToTheNextStateAndItsClipPlaysFromTheStart) {
    t.frames(1, 0.05);
    EXPECT_EQ(states->state(), "Hidden");
    states->setTrigger("Show");
    t.frames(1, 0.05);
    EXPECT_EQ(states->state(), "Showing");
    EXPECT_FALSE(states->hasTrigger("Show"));  // used up
    // The frame that made the move leaves the fade at its start. Two more frames make 0.1 s of 0.2
    // s, so alpha is then 0.5.
    EXPECT_FLOAT_EQ(look->color.a, 0);
    t.frames(2, 0.05);
    EXPECT_NEAR(look->color.a, 0.5f, 1e-4);
    EXPECT_EQ(states->state(), "Showing");
}

TEST_F(StateMachineTest, LeavesAStateWhenItsClipHasEnded) {
    t.frames(1, 0.05);
    states->setTrigger("Show");
    t.frames(4, 0.05);  // 0.15 s into the fade
    EXPECT_EQ(states->state(), "Showing");
    t.frames(1, 0.05);
    EXPECT_EQ(states->state(), "Shown");
    // Showing ends at alpha 1 and Shown begins there, so the change of clip makes no jump.
    EXPECT_FLOAT_EQ(look->color.a, 1);
    // The looping pulse goes round and round.
    t.frames(15, 0.05);
    EXPECT_EQ(states->state(), "Shown");
    // 15 * 0.05 is 0.75 s, and the 0.5 s pulse wraps to 0.25 s. That is half way from 1 to 0.5, so
    // 0.75.
    EXPECT_NEAR(look->color.a, 0.75f, 1e-4);
    EXPECT_EQ(entered, (std::vector<std::string>{"Hidden", "Showing", "Shown"}));
}

TEST_F(StateMachineTest, FlagsMustHoldAndTriggersWaitForThem) {
    t.frames(1, 0.05);
    states->setTrigger("Show");
    // One frame enters Showing, four play its 0.2 s and reach Shown, and the sixth is inside the
    // pulse.
    t.frames(6, 0.05);
    states->setBool("Locked", true);
    states->setTrigger("Hide");
    t.frames(3, 0.05);
    EXPECT_EQ(states->state(), "Shown");
    // A trigger is used up by the transition it fires, not by a frame going by. It waits here
    // while Locked is true, so clearing the flag alone is enough to start Hiding on the next
    // frame.
    EXPECT_TRUE(states->hasTrigger("Hide"));
    states->setBool("Locked", false);
    t.frames(1, 0.05);
    EXPECT_EQ(states->state(), "Hiding");
    // Hiding's clip is 0.1 s; Hidden's has no length, so nothing holds it after that.
    t.frames(2, 0.05);
    EXPECT_EQ(states->state(), "Hidden");
    EXPECT_FLOAT_EQ(look->color.a, 0);
    // A clip that has played out leaves the values to other code.
    look->color.a = 0.3f;
    t.frames(2, 0.05);
    EXPECT_FLOAT_EQ(look->color.a, 0.3f);
    // A transition from any state does not re-enter the state it leads to.
    states->setTrigger("Hide");
    // One frame enters Hiding and two play its 0.1 s, after which the machine is back in Hidden.
    t.frames(3, 0.05);
    EXPECT_EQ(entered.back(), "Hidden");
}

// The transition out of Closed has a flag and no trigger, so the flag alone moves it. Clips may be
// a path or written inline, and Closed has none at all.
TEST(StateMachineData, StatesAndTransitionsComeFromData) {
    TestWorld t;
    engine::anim::registerAnimComponents(t.registry);
    t.registry.add<Swatch>("Swatch");
    t.assets.write("Animations/Open.json", R"({"tracks": [{"path": "Lid", "property": "rotation",
      "keys": [{"time": 0, "value": 0}, {"time": 0.2, "value": 90}]}]})");
    Node* box = t.world->instantiate(nlohmann::json::parse(R"({
      "name": "Box", "children": [{"name": "Lid"}],
      "components": [{"type": "StateMachine", "initial": "Closed",
        "states": [{"name": "Closed"}, {"name": "Opening", "clip": "Animations/Open"},
                   {"name": "Open", "clip": {"tracks": [{"path": "Lid", "property": "scale",
                     "keys": [{"time": 0, "value": 1}, {"time": 0.1, "value": 2}]}]}}],
        "transitions": [{"from": "Closed", "to": "Opening", "bools": {"IsOpen": true}},
                        {"from": "Opening", "to": "Open", "onEnd": true},
                        {"from": "Open", "to": "Nowhere", "trigger": "Go"}]}]
    })"),
                                     nullptr, "box data");
    ASSERT_TRUE(box);
    auto* states = box->get<StateMachine>();
    ASSERT_TRUE(states);
    t.frames(2, 0.05);
    EXPECT_EQ(states->state(), "Closed");
    // A transition to a state that does not exist is reported, and the machine goes on working
    // with the others.
    EXPECT_TRUE(
        t.captured.contains("StateMachine on Box: a transition names the unknown state "
                            "\"Nowhere\""));
    states->setBool("IsOpen", true);
    t.frames(3, 0.05);
    // One frame enters Opening and two make 0.1 s of 0.2 s, half of 90 degrees. Two more end it
    // and enter Open, whose clip then needs another two to reach scale 2.
    EXPECT_NEAR(box->find("Lid")->localRotation(), 45, 1e-4);
    t.frames(2, 0.05);
    EXPECT_EQ(states->state(), "Open");
    t.frames(2, 0.05);
    EXPECT_FLOAT_EQ(box->find("Lid")->localScale().x, 2);
}

}  // namespace
