#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "physics_scene.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::physics::Body;
using engine::physics::BodyType;
using engine::physics::BoxCollider;
using engine::physics::CircleCollider;
using testing_support::PhysicsScene;

struct RestCase {
    const char* name;
    bool box;  // a box of `size`, else a circle of radius size.x
    Vec2 size;
    float scale;     // of the falling node
    float restingY;  // centre above the floor's top (y = 0.5)
};

void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name << " (";
    if (c.box) {
        *os << "box " << c.size.x << "x" << c.size.y;
    } else {
        *os << "circle of radius " << c.size.x;
    }
    *os << ", scale " << c.scale << ")";
}

class RestsOnFloor : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestsOnFloor, ComesToRestOnTop) {
    const RestCase& c = GetParam();
    PhysicsScene s;
    s.staticBox("Floor", {0, 0}, {4, 1});
    Node* n = s.t.world->createNode("Falling");
    n->setPosition({0.3f, 1.5f});
    n->setLocalScale({c.scale, c.scale, 1});
    auto* body = n->add<Body>();
    if (c.box) {
        n->add<BoxCollider>()->setSize(c.size);
    } else {
        n->add<CircleCollider>()->setRadius(c.size.x);
    }

    s.steps(150);

    // Box2D keeps polygons a skin (2 slop) apart and lets a slop of overlap stay.
    EXPECT_NEAR(n->position().y, c.restingY, 0.02f);
    EXPECT_NEAR(n->position().x, 0.3f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 0, 0.05f);
    EXPECT_EQ(n->position().y, body->position().y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestsOnFloor,
                         ::testing::Values(RestCase{"Circle", false, {0.1f, 0}, 1, 0.6f},
                                           RestCase{"Box", true, {0.4f, 0.2f}, 1, 0.6f},
                                           // Radii and sizes follow the node's scale.
                                           RestCase{"ScaledCircle", false, {0.1f, 0}, 2, 0.7f},
                                           RestCase{"ScaledBox", true, {0.4f, 0.2f}, 2, 0.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Body, ManyBoxesMakeOneBodyWhoseMassScales) {
    PhysicsScene s;
    Node* stroke = s.t.world->createNode("Stroke");
    auto* body = stroke->add<Body>();
    body->setMassScale(500);
    for (int i = 0; i < 3; ++i) {
        stroke->add<BoxCollider>()->setShape({0.5f * static_cast<float>(i), 0}, {0.5f, 0.1f}, 30);
    }
    EXPECT_NEAR(body->mass(), 500 * 3 * 0.05f, 1e-3f);
    EXPECT_EQ(s.physics.bodyCount(), 1u);

    // A piece added later counts at once.
    stroke->add<BoxCollider>()->setShape({1.5f, 0}, {0.5f, 0.1f}, 0);
    EXPECT_NEAR(body->mass(), 500 * 4 * 0.05f, 1e-3f);

    body->setFixedMass(2);
    EXPECT_NEAR(body->mass(), 2.0f, 1e-5f);
}

TEST(Body, CollidersBelongToTheNearestBodyAbove) {
    PhysicsScene s;
    Node* parent = s.t.world->createNode("Cart");
    parent->setPosition({0, 2});
    auto* body = parent->add<Body>();
    Node* wheel = parent->createChild("Wheel");
    wheel->setLocalPosition({0.5f, 0});
    auto* c = wheel->add<CircleCollider>();
    c->setRadius(0.1f);
    EXPECT_EQ(c->body(), body);
    EXPECT_EQ(s.physics.bodyCount(), 1u);

    // A collider added before its body moves over to it when the body arrives.
    Node* late = s.t.world->createNode("Late");
    auto* early = late->add<CircleCollider>();
    EXPECT_EQ(early->body(), nullptr);
    auto* lateBody = late->add<Body>();
    EXPECT_EQ(early->body(), lateBody);

    s.steps(10);
    EXPECT_LT(parent->position().y, 2.0f);  // falls, wheel and all
    EXPECT_NEAR(wheel->position().x, 0.5f, 1e-4f);
}

TEST(Body, LoneColliderIsStaticAndFollowsItsNode) {
    PhysicsScene s;
    Node* wall = s.staticBox("Wall", {0, 0}, {1, 1});
    EXPECT_EQ(wall->get<BoxCollider>()->body(), nullptr);
    EXPECT_EQ(s.physics.overlapPoint({0, 0}).size(), 1u);

    wall->setPosition({3, 0});
    s.steps(1);
    EXPECT_TRUE(s.physics.overlapPoint({0, 0}).empty());
    EXPECT_EQ(s.physics.overlapPoint({3, 0}).size(), 1u);
}

TEST(Body, KinematicMovedByCodePushesDynamic) {
    PhysicsScene s;
    s.staticBox("Floor", {0, 0}, {8, 1});
    Node* crate = s.t.world->createNode("Crate");
    crate->setPosition({0, 0.72f});
    crate->add<Body>();
    crate->add<BoxCollider>()->setSize({0.4f, 0.4f});
    Node* pusher = s.t.world->createNode("Pusher");
    pusher->setPosition({-1, 0.75f});
    pusher->add<Body>()->setType(BodyType::Kinematic);
    pusher->add<BoxCollider>()->setSize({0.4f, 0.4f});
    s.steps(20);  // the crate settles

    for (int i = 0; i < 100; ++i) {
        pusher->setPosition({-1 + 0.02f * static_cast<float>(i + 1), 0.75f});
        s.steps(1);
    }

    EXPECT_NEAR(pusher->position().x, 1.0f, 1e-3f);  // where code put it
    EXPECT_GT(crate->position().x, pusher->position().x + 0.35f);

    // Put back to the start in one go: too far to drive in a step, so it jumps there.
    pusher->setPosition({-3, 0.75f});
    s.steps(1);
    EXPECT_NEAR(pusher->position().x, -3.0f, 1e-4f);
    EXPECT_NEAR(pusher->get<Body>()->position().x, -3.0f, 1e-4f);
}

// A dynamic body that code moves (an oscillator on a glass the level made dynamic) goes
// where the code puts it and pushes what is in the way, even from asleep; before, it stayed
// behind while its node alone moved on.
TEST(Body, DynamicMovedByCodeIsDrivenThere) {
    PhysicsScene s;
    s.staticBox("Floor", {0, 0}, {8, 1});
    Node* ball = s.ball("Ball", {0.5f, 0.62f}, 0.1f);
    Node* cart = s.t.world->createNode("Cart");
    cart->setPosition({-1, 0.72f});
    auto* body = cart->add<Body>();
    cart->add<BoxCollider>()->setSize({0.4f, 0.4f});
    s.steps(120);  // both fall asleep
    ASSERT_FALSE(body->awake());

    for (int i = 0; i < 100; ++i) {
        cart->setPosition({-1 + 0.02f * static_cast<float>(i + 1), 0.72f});
        s.steps(1);
        EXPECT_NEAR(body->position().x, cart->position().x, 1e-3f) << "step " << i;
    }
    EXPECT_NEAR(cart->position().x, 1.0f, 0.02f);
    EXPECT_GT(ball->position().x, cart->position().x + 0.25f);

    // Too far for one step: it jumps there (going on at the speed it had).
    cart->setPosition({-3, 0.72f});
    s.steps(1);
    EXPECT_NEAR(body->position().x, -3.0f, 0.03f);
}

TEST(Body, KinematicMovesByItsOwnVelocity) {
    PhysicsScene s;
    Node* lift = s.t.world->createNode("Lift");
    auto* body = lift->add<Body>();
    body->setType(BodyType::Kinematic);
    lift->add<BoxCollider>();
    body->setVelocity({0, 1});
    body->setAngularVelocity(90);
    s.steps(50);
    EXPECT_NEAR(lift->position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(lift->rotation(), 90.0f, 1e-2f);
}

TEST(Body, NodeShowsBlendBetweenStepsWhenInterpolating) {
    PhysicsScene s;
    Node* n = s.ball("Ball", {0, 5}, 0.1f);
    auto* body = n->get<Body>();
    body->setInterpolate(true);
    s.steps(5);
    // No time left over after a whole step: the node shows the step before, a step behind.
    EXPECT_EQ(n->position().y, body->interpolatedPosition(0).y);
    EXPECT_GT(n->position().y, body->position().y);

    s.t.world->frame(0.01);  // half a step: no step, the node shows the halfway pose
    EXPECT_DOUBLE_EQ(s.t.world->time().stepFraction, 0.5);
    float halfway = body->interpolatedPosition(0.5).y;
    EXPECT_EQ(n->position().y, halfway);
    EXPECT_GT(halfway, body->position().y);
    EXPECT_LT(halfway, body->interpolatedPosition(0).y);

    body->setInterpolate(false);
    s.t.world->frame(0.0);
    EXPECT_EQ(n->position().y, body->position().y);
}

TEST(Body, TeleportMovesBodyAndNodeWithoutBlend) {
    PhysicsScene s;
    Node* n = s.ball("Ball", {0, 5}, 0.1f);
    auto* body = n->get<Body>();
    s.steps(3);
    body->setPosition({2, 1});
    EXPECT_EQ(n->position().xy(), (Vec2{2, 1}));
    EXPECT_EQ(body->interpolatedPosition(0.3), (Vec2{2, 1}));
    body->setVelocity({});
    s.steps(1);
    EXPECT_NEAR(n->position().x, 2.0f, 1e-5f);
}

TEST(Body, SwitchedOffBodyRestartsFromItsNode) {
    PhysicsScene s;
    Node* n = s.ball("Ball", {0, 5}, 0.1f);
    s.steps(5);
    n->setActive(false);
    n->setPosition({4, 4});  // a pool puts it back at the tap
    s.steps(5);
    EXPECT_EQ(n->position().xy(), (Vec2{4, 4}));  // nothing moved it while off
    n->setActive(true);
    s.steps(1);
    EXPECT_NEAR(n->position().x, 4.0f, 1e-5f);
    EXPECT_LT(n->position().y, 4.0f);
}

TEST(Body, ConfiguredFromSceneData) {
    PhysicsScene s;
    auto data = nlohmann::json::parse(R"({
        "name": "Drop", "position": [0, 0],
        "components": [
            {"type": "Body", "bodyType": "dynamic", "gravityScale": 0, "velocity": [1, 0]},
            {"type": "CircleCollider", "radius": 0.08, "friction": 0.1}
        ]})");
    Node* n = s.t.world->instantiate(data, nullptr, "Scenes/Test.json");
    ASSERT_NE(n, nullptr);
    auto* circle = n->get<CircleCollider>();
    EXPECT_FLOAT_EQ(circle->radius(), 0.08f);
    EXPECT_TRUE(circle->inSimulation());
    EXPECT_EQ(circle->body(), n->get<Body>());
    s.steps(50);
    EXPECT_NEAR(n->position().x, 1.0f, 1e-4f);
    EXPECT_EQ(n->position().y, 0.0f);

    auto bad = nlohmann::json::parse(
        R"({"name": "Bad", "components": [{"type": "CircleCollider", "radius": "big"},
                                          {"type": "Body", "bodyType": "floating"}]})");
    s.t.world->instantiate(bad, nullptr, "Scenes/Test.json");
    EXPECT_TRUE(s.t.captured.contains("\"radius\" must be a number"));
    EXPECT_TRUE(s.t.captured.contains("\"bodyType\" must be"));
}

// A top speed bounds the step, in any direction, and falls back to no limit at 0.
TEST(Body, TopSpeedBoundsEachStep) {
    PhysicsScene s;
    auto data = nlohmann::json::parse(R"({
        "name": "Drop", "components": [
            {"type": "Body", "gravityScale": 0, "maxSpeed": 4, "velocity": [30, -40]},
            {"type": "CircleCollider", "radius": 0.06}]})");
    Node* n = s.t.world->instantiate(data, nullptr, "Scenes/Test.json");
    ASSERT_NE(n, nullptr);
    auto* body = n->get<Body>();
    EXPECT_FLOAT_EQ(body->maxSpeed(), 4);
    s.steps(1);
    EXPECT_NEAR(n->position().x, 0.6f * 4 * engine::FrameTime::kFixedStep, 1e-4f);
    EXPECT_NEAR(n->position().y, -0.8f * 4 * engine::FrameTime::kFixedStep, 1e-4f);
    body->setMaxSpeed(0);
    body->setVelocity({12, -16});
    s.steps(1);
    EXPECT_NEAR(body->velocity().x, 12, 1e-3f);

    auto bad = nlohmann::json::parse(
        R"({"name": "Bad", "components": [{"type": "Body", "maxSpeed": -1}]})");
    s.t.world->instantiate(bad, nullptr, "Scenes/Test.json");
    EXPECT_TRUE(s.t.captured.contains("\"maxSpeed\" must be 0 or above"));
}

// Thirty balls into a box, as positions after some steps.
std::vector<float> runPile() {
    PhysicsScene s;
    s.staticBox("Floor", {0, 0}, {3, 0.2f});
    s.staticBox("Left", {-1.5f, 1}, {0.2f, 2});
    s.staticBox("Right", {1.5f, 1}, {0.2f, 2});
    std::vector<Node*> balls;
    for (int i = 0; i < 30; ++i) {
        float x = -1.2f + 0.085f * static_cast<float>(i % 28) + 0.013f * static_cast<float>(i / 7);
        balls.push_back(
            s.ball("B" + std::to_string(i), {x, 1 + 0.2f * static_cast<float>(i)}, 0.08f));
    }
    s.steps(200);
    std::vector<float> out;
    for (Node* b : balls) {
        out.push_back(b->position().x);
        out.push_back(b->position().y);
        out.push_back(b->rotation());
    }
    return out;
}

TEST(Body, SameSceneGivesBitIdenticalPoses) {
    std::vector<float> first = runPile();
    std::vector<float> second = runPile();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST(Body, PhysicsWorldGoneFirstLeavesComponentsInert) {
    testing_support::TestWorld t;
    Node* n = nullptr;
    {
        engine::physics::PhysicsWorld physics;
        t.world->addSystem(&physics);
        n = t.world->createNode("Ball");
        n->add<Body>();
        n->add<CircleCollider>();
        t.frames(3, 0.02);
        t.world->removeSystem(&physics);
    }
    t.frames(3, 0.02);
    n->destroy();
    t.frames(1, 0.02);
    EXPECT_EQ(t.world->find("Ball"), nullptr);
}

}  // namespace
