/*
 * Runs small scenes of static floors under falling balls or a crate for a number of fixed steps,
 * then compares what the Recorder components on the nodes have counted. Some tests give a recorder
 * an onBegin handler that destroys or disables a participant in the middle of delivery, and check
 * that begins and ends still pair up. A parameterised test takes a resting crate away in several
 * ways and, where possible, brings it back. The rest cover triggers built from several pieces and
 * layer filtering.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/polygon_collider.h"
#include "physics_scene.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::physics::Body;
using engine::physics::BoxCollider;
using engine::physics::CircleCollider;
using engine::physics::Collider;
using engine::physics::Contact;
using engine::physics::PolygonCollider;
using testing_support::PhysicsScene;
using testing_support::Recorder;

TEST(Contacts, BeginStayWithPointAndNormalForBothSides) {
    PhysicsScene s;
    Node* floor = s.staticBox("Floor", {0, 0}, {4, 1});
    auto* floorEars = floor->add<Recorder>();
    Node* ball = s.ball("Ball", {0, 1}, 0.1f);
    auto* ballEars = ball->add<Recorder>();

    s.steps(100);

    EXPECT_EQ(floorEars->begins, 1);
    EXPECT_EQ(ballEars->begins, 1);
    EXPECT_EQ(floorEars->ends, 0);
    // The ball first falls 0.4 from its start to the floor, so stays come to fewer than the 100
    // steps; 50 leaves room for that.
    EXPECT_GT(floorEars->stays, 50);
    EXPECT_EQ(floorEars->stays, ballEars->stays);
    ASSERT_EQ(ballEars->normals.size(), 1u);
    EXPECT_NEAR(ballEars->normals[0].y, -1, 1e-4f);  // from the ball towards the floor
    // Each side gets the normal pointing from its own collider to the other, so the two differ in
    // sign.
    EXPECT_NEAR(floorEars->normals[0].y, 1, 1e-4f);
    // The floor is centred on y = 0 and 1 high, which puts its top at 0.5.
    EXPECT_NEAR(ballEars->points[0].y, 0.5f, 0.02f);
    EXPECT_EQ(floorEars->others, (std::vector<std::string>{"Ball"}));
    EXPECT_EQ(s.physics.touchingPairs(), 1u);
}

TEST(Contacts, TriggerOfSeveralPiecesReportsEnterAndExitOnce) {
    PhysicsScene s;
    // Set explicitly because the ball has to get from y = 2 to below -3 within the 100 steps.
    s.physics.setGravity({0, -20});
    Node* zone = s.t.world->createNode("Zone");
    auto* shape = zone->add<PolygonCollider>();
    shape->setTrigger(true);
    // An L: cut into more than one convex piece, and the ball's path crosses the cut.
    shape->setPoints({{-1, -1}, {1, -1}, {1, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 1}, {-1, 1}});
    ASSERT_GE(shape->pieces().size(), 2u);
    auto* zoneEars = zone->add<Recorder>();
    // With radius 0.1 the ball covers x from -0.85 to -0.65, inside the upright arm of the L (-1
    // to -0.5), so it passes down the arm and out through the foot.
    Node* ball = s.ball("Ball", {-0.75f, 2}, 0.1f);
    auto* ballEars = ball->add<Recorder>();

    s.steps(100);

    ASSERT_LT(ball->position().y, -3.0f);  // fell right through
    EXPECT_EQ(zoneEars->triggerBegins, 1);
    EXPECT_EQ(zoneEars->triggerEnds, 1);
    EXPECT_GT(zoneEars->triggerStays, 0);
    EXPECT_EQ(ballEars->triggerBegins, 1);
    EXPECT_EQ(ballEars->triggerEnds, 1);
    EXPECT_EQ(zoneEars->begins + zoneEars->ends + ballEars->begins, 0);  // no solid touch
}

TEST(Contacts, HandlerDestroysTheOtherNode) {
    PhysicsScene s;
    Node* floor = s.staticBox("Floor", {0, 0}, {4, 1});
    auto* floorEars = floor->add<Recorder>();
    Node* spawned = nullptr;
    // c.other is the ball here, since the handler sits on the floor. The lambda holds references
    // to locals, which must outlive the steps below.
    floorEars->onBegin = [&](const Contact& c) {
        c.otherNode().destroy();
        // Making things from a handler is fine too.
        if (!spawned) spawned = s.ball("Spawned", {3, 3}, 0.1f);
    };
    Node* ball = s.ball("Ball", {0, 1}, 0.1f);
    auto* ballEars = ball->add<Recorder>();

    s.steps(60);

    EXPECT_EQ(s.t.world->find("Ball"), nullptr);
    ASSERT_NE(spawned, nullptr);
    // A ball made during delivery joins the simulation and falls. At x = 3 it misses the floor,
    // which ends at x = 2, so it adds nothing to the floor's counts.
    EXPECT_LT(spawned->position().y, 3.0f);
    EXPECT_EQ(floorEars->begins, 1);
    EXPECT_EQ(floorEars->ends, 1);  // the ball went while touching
    (void)ballEars;                 // freed with the ball; ASan checks nobody calls it
}

TEST(Contacts, HandlerDestroysItsOwnCollider) {
    PhysicsScene s;
    Node* floor = s.staticBox("Floor", {0, 0}, {4, 1});
    auto* floorEars = floor->add<Recorder>();
    Node* ball = s.ball("Ball", {0, 1}, 0.1f);
    auto* ballEars = ball->add<Recorder>();
    // c.collider is the receiver's own collider. Node, body and recorder survive its destruction,
    // so ballEars can still be read after the steps.
    ballEars->onBegin = [](const Contact& c) { c.collider.destroy(); };

    s.steps(60);

    EXPECT_EQ(ball->get<CircleCollider>(), nullptr);
    EXPECT_LT(ball->position().y, 0.0f);  // nothing left to stand on with, and it still weighs
    EXPECT_EQ(floorEars->begins, 1);
    EXPECT_EQ(floorEars->ends, 1);
    EXPECT_EQ(ballEars->ends, 1);  // its node lives on and hears the end
}

TEST(Contacts, HandlerSwitchingAColliderOffHearsTheEndInTheSameDelivery) {
    PhysicsScene s;
    Node* floor = s.staticBox("Floor", {0, 0}, {4, 1});
    auto* floorEars = floor->add<Recorder>();
    // Starts at -1 so that a handler that never ran fails the check for 0 below.
    int endsSeenRightAfter = -1;
    floorEars->onBegin = [&](const Contact& c) {
        c.other.setEnabled(false);
        endsSeenRightAfter = floorEars->ends;  // not yet: delivered after this handler
    };
    s.ball("Ball", {0, 1}, 0.1f);
    s.steps(40);
    EXPECT_EQ(endsSeenRightAfter, 0);
    EXPECT_EQ(floorEars->begins, 1);
    EXPECT_EQ(floorEars->ends, 1);
}

TEST(Contacts, NodeDestroyedDuringDeliveryHearsNothingMore) {
    PhysicsScene s;
    // Two floors meeting under the ball: both touches begin in the same step.
    auto* left = s.staticBox("Left", {-0.5f, 0}, {1, 1})->add<Recorder>();
    // The two boxes span -1 to 0 and 0 to 1, and the ball comes down on the seam at x = 0.
    auto* right = s.staticBox("Right", {0.5f, 0}, {1, 1})->add<Recorder>();
    Node* ball = s.ball("Ball", {0, 1}, 0.1f);
    int heard = 0;
    auto* ears = ball->add<Recorder>();
    ears->onBegin = [&](const Contact& c) {
        ++heard;
        c.collider.node().destroy();
    };

    s.steps(40);

    // The first begin destroys the ball's node, so its second is dropped. Both floors still hear a
    // full begin and end, whichever touch was delivered first.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(left->begins, 1);
    EXPECT_EQ(right->begins, 1);
    EXPECT_EQ(left->ends, 1);
    EXPECT_EQ(right->ends, 1);
}

// One way to end the crate's touch with the floor, and the way to undo it if there is one.
struct GoneCase {
    const char* name;
    std::function<void(Node&)> takeAway;
    std::function<void(Node&)> bringBack;  // empty when it cannot come back
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the
// parameter as raw bytes.
void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.name;
}

class EndWhenGone : public ::testing::TestWithParam<GoneCase> {};

TEST_P(EndWhenGone, TouchEndsOnceAndBeginsAgainOnReturn) {
    const GoneCase& c = GetParam();
    PhysicsScene s;
    auto* floorEars = s.staticBox("Floor", {0, 0}, {4, 1})->add<Recorder>();
    Node* crate = s.t.world->createNode("Crate");
    // The crate's underside starts at 0.8 - 0.2 = 0.6, just 0.1 above the floor's top, so 60 steps
    // are enough to land it.
    crate->setPosition({0, 0.8f});
    crate->add<Body>();
    crate->add<BoxCollider>()->setSize({0.4f, 0.4f});
    s.steps(60);
    // Fatal on failure, because the counts below mean nothing unless exactly one touch is under
    // way.
    ASSERT_EQ(floorEars->begins, 1);

    c.takeAway(*crate);
    s.steps(2);
    EXPECT_EQ(floorEars->ends, 1);
    EXPECT_EQ(floorEars->begins, 1);

    // Calling an empty std::function throws, so the cases without a way back stop here.
    if (!c.bringBack) return;
    c.bringBack(*crate);
    s.steps(2);
    EXPECT_EQ(floorEars->begins, 2);
    // Still 1: the second touch has begun and is not over.
    EXPECT_EQ(floorEars->ends, 1);
}

// The name of each case becomes part of the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndWhenGone,
    ::testing::Values(
        GoneCase{"NodeDestroyed", [](Node& n) { n.destroy(); }, {}},
        // Its collider stays behind as plain static geometry, which does not touch the floor.
        GoneCase{"BodyDestroyed", [](Node& n) { n.get<Body>()->destroy(); }, {}},
        GoneCase{"ColliderDestroyed", [](Node& n) { n.get<BoxCollider>()->destroy(); }, {}},
        GoneCase{"NodeSwitchedOff", [](Node& n) { n.setActive(false); },
                 [](Node& n) { n.setActive(true); }},
        GoneCase{"ColliderSwitchedOff", [](Node& n) { n.get<BoxCollider>()->setEnabled(false); },
                 [](Node& n) { n.get<BoxCollider>()->setEnabled(true); }},
        GoneCase{"BodyNotSimulated", [](Node& n) { n.get<Body>()->setSimulated(false); },
                 [](Node& n) { n.get<Body>()->setSimulated(true); }},
        GoneCase{"BecameTrigger", [](Node& n) { n.get<BoxCollider>()->setTrigger(true); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, LayersThatDoNotCollidePassThrough) {
    PhysicsScene s;
    s.physics.setLayersCollide(1, 2, false);
    // Set as (1, 2) and asked as (2, 1): the order of the pair does not matter.
    EXPECT_FALSE(s.physics.layersCollide(2, 1));
    s.staticBox("Floor", {0, 0}, {8, 1}, 2);
    Node* ghost = s.ball("Ghost", {-1, 1}, 0.1f, 1);
    // Layer 3 still collides with the floor's layer 2, so this ball rests at 0.5 + 0.1 = 0.6 and
    // shows that only the chosen pair was switched off.
    Node* solid = s.ball("Solid", {1, 1}, 0.1f, 3);
    s.steps(60);
    EXPECT_LT(ghost->position().y, 0.0f);
    EXPECT_NEAR(solid->position().y, 0.6f, 0.02f);

    // Switching the pair back on stops the ghost at the next touch.
    s.physics.setLayersCollide(1, 2, true);
    ghost->get<Body>()->setPosition({-1, 1});
    // Clears the speed gathered while falling through the floor, so that the second drop starts
    // from rest.
    ghost->get<Body>()->setVelocity({});
    s.steps(60);
    EXPECT_NEAR(ghost->position().y, 0.6f, 0.02f);
}

}  // namespace
