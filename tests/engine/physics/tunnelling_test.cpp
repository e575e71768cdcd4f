// Small fast bodies and thin pieces: a step moves a body by its speed without looking in
// between. Bodies with a top speed go without Box2D's continuous collision; their top speed
// is the guard. The figures stand for a drop (radius 0.06, top speed 4) and a stroke (a box
// 0.05 thick): a step at the top speed, gravity's share included, travels
// (4 + 9.81 * 0.02) * 0.02 = 0.084, less than the 0.06 + 0.025 from touching the stroke to
// passing its middle.
#include <gtest/gtest.h>

#include <vector>

#include "physics_scene.h"

namespace {

using engine::Vec2;
namespace ph = engine::physics;
using testing_support::PhysicsScene;

constexpr float kRadius = 0.06f;
constexpr float kTopSpeed = 4;
constexpr float kStrokeThickness = 0.05f;
constexpr float kDt = static_cast<float>(engine::FrameTime::kFixedStep);

enum class Stroke { Static, Heavy };

// A stroke 6 long across y = 0: static like a level's piece, or heavy and dynamic like a
// drawn one, held up by nothing but a gravity scale of 0.
engine::Node* stroke(PhysicsScene& s, Stroke kind) {
    engine::Node* n = s.t.world->createNode("Stroke");
    if (kind == Stroke::Heavy) {
        auto* body = n->add<ph::Body>();
        body->setGravityScale(0);
        body->setFixedMass(500);
    }
    n->add<ph::BoxCollider>()->setSize({6, kStrokeThickness});
    return n;
}

engine::Node* drop(PhysicsScene& s, Vec2 at, float topSpeed) {
    engine::Node* n = s.ball("Drop", at, kRadius);
    auto* body = n->get<ph::Body>();
    body->setFixedRotation(true);
    body->setMaxSpeed(topSpeed);
    n->get<ph::CircleCollider>()->setRestitution(0.05f);
    return n;
}

// Drops at the highest speed they have (their top speed, plus what gravity adds in the
// step), in phases spread over one step's travel so that some meet the stroke at the worst
// moment; Box2D's continuous collision stays off throughout.
TEST(PhysicsTunnelling, DropsAtTheirTopSpeedStayOnAThinStroke) {
    for (Stroke kind : {Stroke::Static, Stroke::Heavy}) {
        SCOPED_TRACE(kind == Stroke::Static ? "static stroke" : "heavy stroke");
        PhysicsScene s;
        engine::Node* line = stroke(s, kind);
        std::vector<engine::Node*> drops;
        const int phases = 16;
        const float travel = (kTopSpeed + 9.81f * kDt) * kDt;
        for (int i = 0; i < phases; ++i) {
            float x = -2.7f + 0.36f * static_cast<float>(i);
            float y = 0.4f + travel * static_cast<float>(i) / phases;
            drops.push_back(drop(s, {x, y}, kTopSpeed));
            drops.back()->get<ph::Body>()->setVelocity({0, -kTopSpeed});
        }
        int continuousSteps = 0;
        for (int i = 0; i < 50; ++i) {
            s.steps(1);
            continuousSteps += s.physics.continuousCollision();
        }
        EXPECT_EQ(continuousSteps, 0);
        for (engine::Node* d : drops) {
            EXPECT_GT(d->get<ph::Body>()->position().y, line->position().y) << d->path();
        }
    }
}

// The same drops without their top speed, faster: onto a heavy stroke Box2D's continuous
// collision would not look anyway (two moving bodies), and some pass. A static stroke
// holds them, because a body without a top speed moving turns continuous collision on.
TEST(PhysicsTunnelling, WithoutTheTopSpeedOnlyContinuousCollisionHoldsThem) {
    for (Stroke kind : {Stroke::Static, Stroke::Heavy}) {
        SCOPED_TRACE(kind == Stroke::Static ? "static stroke" : "heavy stroke");
        PhysicsScene s;
        engine::Node* line = stroke(s, kind);
        std::vector<engine::Node*> drops;
        for (int i = 0; i < 16; ++i) {
            float x = -2.7f + 0.36f * static_cast<float>(i);
            drops.push_back(drop(s, {x, 0.4f + 0.011f * static_cast<float>(i)}, 0));
            drops.back()->get<ph::Body>()->setVelocity({0, -12});
        }
        s.steps(1);
        EXPECT_TRUE(s.physics.continuousCollision());
        s.steps(30);
        int below = 0;
        for (engine::Node* d : drops)
            below += d->get<ph::Body>()->position().y < line->position().y;
        if (kind == Stroke::Static) {
            EXPECT_EQ(below, 0);
        } else {
            EXPECT_GT(below, 0) << "the fixture no longer shows drops passing a stroke";
        }
    }
}

// A drop struck by something faster than its top speed moves with it for that step, no
// further than the striker itself; from the next step on its top speed holds again. A
// kinematic paddle at 10 a second strikes a drop towards a static stroke and stops short of
// it, in phases over one step's travel.
TEST(PhysicsTunnelling, ADropStruckByAFastPaddleStopsAtTheStroke) {
    const float paddleSpeed = 10;
    for (int phase = 0; phase < 10; ++phase) {
        SCOPED_TRACE(phase);
        PhysicsScene s;
        s.physics.setGravity({0, 0});
        engine::Node* wall = s.t.world->createNode("Stroke");
        wall->setPosition({1, 0, 0});
        wall->add<ph::BoxCollider>()->setSize({kStrokeThickness, 2});
        engine::Node* d = drop(s, {0, 0}, kTopSpeed);
        engine::Node* paddle = s.t.world->createNode("Paddle");
        float start = -kRadius - 0.05f - paddleSpeed * kDt * static_cast<float>(phase) / 10;
        paddle->setPosition({start - 0.05f, 0, 0});
        auto* body = paddle->add<ph::Body>();
        body->setType(ph::BodyType::Kinematic);
        body->setVelocity({paddleSpeed, 0});
        paddle->add<ph::BoxCollider>()->setSize({0.1f, 0.6f});
        bool sawContinuous = false;
        for (int i = 0; i < 60; ++i) {
            s.steps(1);
            sawContinuous = sawContinuous || s.physics.continuousCollision();
            // Its front stops by 0.7, more than a drop's width before the stroke's face.
            if (paddle->position().x + 0.05f > 0.5f) body->setVelocity({});
        }
        EXPECT_TRUE(sawContinuous);
        EXPECT_LT(d->get<ph::Body>()->position().x, 1 - 0.5f * kStrokeThickness);
        EXPECT_GT(d->get<ph::Body>()->position().x, 0.5f);  // it was struck
    }
}

// When Box2D's continuous collision runs: whenever a body without a top speed moves, or a
// kinematic body moves faster than the lowest top speed; not for drops alone or for bodies
// at rest.
TEST(PhysicsTunnelling, ContinuousCollisionRunsOnlyWhenSomethingUnguardedMoves) {
    struct Case {
        const char* name;
        void (*build)(PhysicsScene&);
        bool continuous;
    };
    const Case cases[] = {
        {"drops falling at their top speed",
         [](PhysicsScene& s) {
             for (int i = 0; i < 3; ++i) {
                 drop(s, {static_cast<float>(i), 1}, kTopSpeed)
                     ->get<ph::Body>()
                     ->setVelocity({0, -kTopSpeed});
             }
         },
         false},
        {"a crate falling",
         [](PhysicsScene& s) {
             s.ball("Crate", {0, 3}, 0.3f);
         },
         true},
        {"a crate lying still",
         [](PhysicsScene& s) {
             s.ball("Crate", {0, 3}, 0.3f)->get<ph::Body>()->setGravityScale(0);
         },
         false},
        {"a turning stroke",
         [](PhysicsScene& s) {
             engine::Node* n = stroke(s, Stroke::Heavy);
             n->get<ph::Body>()->setAngularVelocity(30);
         },
         true},
        {"a paddle slower than the drops' top speed",
         [](PhysicsScene& s) {
             drop(s, {3, 0}, kTopSpeed);
             engine::Node* p = s.staticBox("Paddle", {0, 0}, {0.1f, 0.5f});
             auto* body = p->add<ph::Body>();
             body->setType(ph::BodyType::Kinematic);
             body->setVelocity({2, 0});
         },
         false},
        {"a paddle faster than the drops' top speed",
         [](PhysicsScene& s) {
             drop(s, {3, 0}, kTopSpeed);
             engine::Node* p = s.staticBox("Paddle", {0, 0}, {0.1f, 0.5f});
             auto* body = p->add<ph::Body>();
             body->setType(ph::BodyType::Kinematic);
             body->setVelocity({6, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        c.build(s);
        s.steps(2);
        EXPECT_EQ(s.physics.continuousCollision(), c.continuous);
    }
}

}  // namespace
