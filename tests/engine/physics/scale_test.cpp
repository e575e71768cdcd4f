// Box2D works in lengths of its own (PhysicsWorld::lengthScale() times ours). Nothing of it
// may show: what game code puts in comes back out, and the motion it causes is the motion
// in game units that the laws give.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_scene.h"

namespace {

using engine::Vec2;
namespace ph = engine::physics;
using testing_support::PhysicsScene;

constexpr float kDt = static_cast<float>(engine::FrameTime::kFixedStep);
constexpr float kPi = 3.14159265f;

// A ball of radius 0.5 and density 1 floating free: mass pi / 4, inertia m r^2 / 2.
struct FreeBall {
    PhysicsScene s;
    engine::Node* node = s.ball("Ball", {1, 2}, 0.5f);
    ph::Body* body = node->get<ph::Body>();
    FreeBall() {
        body->setGravityScale(0);
        s.steps(1);  // in the simulation, its mass worked out
    }
    float mass() const { return kPi * 0.25f; }
    float inertia() const { return mass() * 0.25f / 2; }
};

TEST(PhysicsScale, WhatGoesInComesOutInGameUnits) {
    FreeBall f;
    EXPECT_NEAR(f.body->mass(), f.mass(), 1e-5f);
    EXPECT_EQ(f.body->position(), (Vec2{1, 2}));
    f.body->setVelocity({0.3f, -0.7f});
    f.body->setAngularVelocity(45);
    EXPECT_NEAR(f.body->velocity().x, 0.3f, 1e-6f);
    EXPECT_NEAR(f.body->velocity().y, -0.7f, 1e-6f);
    EXPECT_NEAR(f.body->angularVelocity(), 45, 1e-4f);
    f.s.physics.setGravity({0.5f, -3});
    EXPECT_NEAR(f.s.physics.gravity().x, 0.5f, 1e-6f);
    EXPECT_NEAR(f.s.physics.gravity().y, -3, 1e-6f);
    f.body->setPosition({-4, 0.25f});
    EXPECT_NEAR(f.body->position().x, -4, 1e-6f);
    EXPECT_NEAR(f.body->position().y, 0.25f, 1e-6f);
}

// One step of each push, against Newton in game units: a force F for a step changes the
// velocity by F / m * dt, an impulse J by J / m; the same with torques and inertia.
TEST(PhysicsScale, PushesMoveBodiesAsTheirMassSays) {
    struct Case {
        const char* name;
        void (*push)(ph::Body&);
        Vec2 dv;   // per unit of mass
        float dw;  // degrees per second, per unit of inertia
    };
    const Case cases[] = {
        {"force",
         [](ph::Body& b) {
             b.addForce({2, -1});
         },
         Vec2{2, -1} * kDt, 0},
        {"impulse",
         [](ph::Body& b) {
             b.addImpulse({0.1f, 0.2f});
         },
         {0.1f, 0.2f},
         0},
        {"torque", [](ph::Body& b) { b.addTorque(0.05f); }, {}, 0.05f * kDt * 57.29578f},
        {"angular impulse", [](ph::Body& b) { b.addAngularImpulse(0.01f); }, {}, 0.01f * 57.29578f},
        // Off the centre by 0.5 straight up: a push to the right turns it clockwise.
        {"impulse off the centre",
         [](ph::Body& b) {
             b.addImpulseAt({0.1f, 0}, {1, 2.5f});
         },
         {0.1f, 0},
         -0.05f * 57.29578f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeBall f;
        c.push(*f.body);
        f.s.steps(1);
        Vec2 v = f.body->velocity();
        EXPECT_NEAR(v.x, c.dv.x / f.mass(), 1e-4f);
        EXPECT_NEAR(v.y, c.dv.y / f.mass(), 1e-4f);
        EXPECT_NEAR(f.body->angularVelocity(), c.dw / f.inertia(), 1e-2f);
    }
}

// Box2D's semi-implicit step: v += g dt, then x += v dt.
TEST(PhysicsScale, AFallFollowsTheGameGravity) {
    PhysicsScene s;
    s.physics.setGravity({0, -4});
    engine::Node* n = s.ball("Ball", {0, 0}, 0.1f);
    s.steps(10);
    float v = 0, y = 0;
    for (int i = 0; i < 10; ++i) {
        v -= 4 * kDt;
        y += v * kDt;
    }
    EXPECT_NEAR(n->get<ph::Body>()->velocity().y, v, 1e-5f);
    EXPECT_NEAR(n->position().y, y, 1e-5f);
}

// Contacts, rays and point queries report game units, and normals stay of unit length.
TEST(PhysicsScale, ContactsAndQueriesReportGameUnits) {
    PhysicsScene s;
    s.staticBox("Floor", {0, -0.5f}, {4, 1});  // its top at y = 0
    engine::Node* ball = s.ball("Ball", {0.5f, 0.3f}, 0.25f);
    auto* heard = ball->add<testing_support::Recorder>();
    s.steps(30);
    ASSERT_EQ(heard->begins, 1);
    EXPECT_NEAR(heard->normals[0].x, 0, 1e-4f);
    EXPECT_NEAR(heard->normals[0].y, -1, 1e-4f);
    EXPECT_NEAR(heard->points[0].x, 0.5f, 0.01f);
    EXPECT_NEAR(heard->points[0].y, 0, 0.02f);
    // Resting: its centre a radius above the floor, within the few thousandths of a unit
    // that Box2D's skin and slop come to.
    EXPECT_NEAR(ball->position().y, 0.25f, 0.01f);

    auto hit = s.physics.rayCast({-1, 2}, {-1, -2});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0, 0.011f);  // the skin of 0.01 included
    EXPECT_NEAR(hit->distance, 2, 0.011f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-5f);
    EXPECT_EQ(s.physics.overlapPoint({1.5f, -0.9f}).size(), 1u);
    EXPECT_TRUE(s.physics.overlapPoint({1.5f, -1.1f}).empty());
}

// Bounces begin at the same impact speed as before the scale (Box2D's threshold is a speed
// in its own lengths): slower than 1 a second a ball with restitution stays down.
TEST(PhysicsScale, BouncesStartAtTheSameImpactSpeed) {
    struct Case {
        float drop;  // height of the fall, for the impact speed sqrt(2 g h)
        bool bounces;
    };
    for (Case c : {Case{0.02f, false}, Case{0.3f, true}}) {
        SCOPED_TRACE(c.drop);
        PhysicsScene s;
        s.staticBox("Floor", {0, -0.5f}, {4, 1});
        engine::Node* ball = s.ball("Ball", {0, 0.1f + c.drop}, 0.1f);
        ball->get<ph::CircleCollider>()->setRestitution(0.8f);
        float up = 0;
        for (int i = 0; i < 40; ++i) {
            s.steps(1);
            up = std::max(up, ball->get<ph::Body>()->velocity().y);
        }
        EXPECT_EQ(up > 0.3f, c.bounces) << up;
    }
}

}  // namespace
