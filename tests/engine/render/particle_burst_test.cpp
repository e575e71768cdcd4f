/*
 * Checks particle bursts by stepping a test world with fixed frame times and inspecting the live
 * particles. A helper places a burst with known settings; the tests start it by a call, by its
 * settings or by switching its node on, and compare positions, velocities and counts with values
 * worked out by hand. One test also draws through the null backend to see the dots fade and go.
 */
#include "engine/render/particle_burst.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"

namespace {

using engine::Vec2;
using engine::render::ParticleBurst;

// Set up to throw 24 particles at once between 70 and 110 degrees, since the spread of 40 is
// centred on 90. The pointer is good only while the world lives.
ParticleBurst* burstAt(testing_support::TestWorld& t, Vec2 at) {
    auto* node = t.world->createNode("Burst");
    node->setPosition({at, 0});
    auto* burst = node->add<ParticleBurst>();
    auto& s = burst->settings();
    s.count = 24;
    s.direction = 90;
    s.spread = 40;
    s.minSpeed = 2;
    s.maxSpeed = 4;
    s.minLifetime = 0.4f;
    s.maxLifetime = 0.8f;
    s.gravity = {0, -10};
    return burst;
}

TEST(ParticleBurst, ThrowsEveryParticleInsideTheCone) {
    testing_support::TestWorld t;
    auto* burst = burstAt(t, {1, 2});
    EXPECT_FALSE(burst->isPlaying());
    burst->play();
    // play() throws the whole count itself, with no frame needed.
    ASSERT_EQ(burst->particles().size(), 24u);
    for (const auto& p : burst->particles()) {
        EXPECT_EQ(p.position, (Vec2{1, 2}));
        float speed = p.velocity.length();
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 4 + 1e-4f);
        float angle = std::atan2(p.velocity.y, p.velocity.x) * 180 / 3.14159265f;
        EXPECT_NEAR(angle, 90, 20 + 1e-3);
        EXPECT_GE(p.lifetime, 0.4f);
        EXPECT_LE(p.lifetime, 0.8f);
    }
}

TEST(ParticleBurst, FallsUnderGravityThenEndsAfterTheLongestLifetime) {
    testing_support::TestWorld t;
    auto* burst = burstAt(t, {0, 0});
    burst->play();
    std::vector<Vec2> before;
    for (const auto& p : burst->particles()) before.push_back(p.velocity);
    t.frames(6, 0.05);  // 0.3 s: every particle is still alive
    ASSERT_EQ(burst->particles().size(), before.size());
    // No particle has ended, so an index still means the same particle. Gravity has taken 10 x 0.3
    // = 3 off each upward speed.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(burst->particles()[i].velocity.y, before[i].y - 10 * 0.3f, 1e-3);
        EXPECT_NEAR(burst->particles()[i].velocity.x, before[i].x, 1e-5);
    }
    // That makes 0.8 s in all, the longest lifetime, so the last particle must have gone.
    t.frames(10, 0.05);
    EXPECT_FALSE(burst->isPlaying());
}

TEST(ParticleBurst, SameSeedSameBurst) {
    auto run = [] {
        testing_support::TestWorld t;
        auto* burst = burstAt(t, {0, 0});
        burst->play();
        t.frames(5);
        std::vector<Vec2> out;
        for (const auto& p : burst->particles()) out.push_back(p.position);
        return out;
    };
    auto a = run();
    auto b = run();
    // Two empty lists would be equal too and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(ParticleBurst, DrawsFadingDotsWhileItRuns) {
    testing_support::TestWorld t;
    auto backend = std::make_unique<engine::render::NullBackend>();
    auto* null = backend.get();
    engine::render::Renderer renderer(*t.world, std::move(backend));
    t.world->addSystem(&renderer);
    t.world->createNode("Camera")->add<engine::render::Camera>();
    auto* burst = burstAt(t, {0, 0});
    burst->configure(nlohmann::json::parse(
        R"({"count": 10, "playOnStart": true, "startColor": "FFFFFFFF", "endColor": "FFFFFF00"})"));

    t.frames(1);
    ASSERT_EQ(burst->particles().size(), 10u);
    ASSERT_EQ(null->draws().size(), 1u) << "all dots go in one batch";
    // Reads the latest frame's first draw, so there must be one; hence the isPlaying check before
    // the next use.
    auto peak = [&] {
        float most = 0;
        for (const auto& v : null->draws()[0].vertices) most = std::max(most, v.color.a);
        return most;
    };
    float early = peak();
    t.frames(12);
    ASSERT_TRUE(burst->isPlaying());
    EXPECT_LT(peak(), early);
    t.frames(60);
    EXPECT_TRUE(null->draws().empty());
    t.world->removeSystem(&renderer);
}

TEST(ParticleBurst, EmitsAtItsRateForItsDurationInsideItsArea) {
    testing_support::TestWorld t;
    auto* burst = burstAt(t, {1, 2});
    auto& s = burst->settings();
    // Nothing is thrown at the start; at 10 a second each 0.1 s frame adds one. After 5 frames
    // there are 5, and after 15 only 10, because emitting stops at 1 s.
    s.count = 0;
    s.rate = 10;
    s.duration = 1;
    s.area = {0.5f, 0.25f};
    s.minLifetime = s.maxLifetime = 5;  // none ends while we count
    s.gravity = {0, 0};
    // Without speed or gravity each particle stays where it was born, so its position tests the
    // area.
    s.minSpeed = s.maxSpeed = 0;
    burst->play();
    EXPECT_TRUE(burst->isPlaying());
    t.frames(5, 0.1);
    EXPECT_EQ(burst->particles().size(), 5u);
    t.frames(10, 0.1);  // past the second of emitting
    EXPECT_EQ(burst->particles().size(), 10u);
    for (const auto& p : burst->particles()) {
        EXPECT_LE(std::abs(p.position.x - 1), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(p.position.y - 2), 0.25f + 1e-4f);
    }
    burst->stop();
    EXPECT_FALSE(burst->isPlaying());
}

TEST(ParticleBurst, APooledEffectPlaysEachTimeItIsSwitchedOnWhereItIsThenPlaced) {
    testing_support::TestWorld t;
    auto* burst = burstAt(t, {0, 0});
    burst->settings().playOnEnable = true;
    for (int shown = 0; shown < 2; ++shown) {
        burst->node().setActive(false);
        burst->node().setActive(true);
        // A pool switches its copy on, then moves it where it is wanted.
        const engine::Vec2 place{1.5f + static_cast<float>(shown), -2};
        burst->node().setLocalPosition({place.x, place.y, 0});
        // At up to 4 units a second a particle moves about 0.004 in this frame. A burst thrown
        // while switching on would sit at the old place, 2.5 units away in the first round and 1
        // in the second.
        t.frames(1, 0.001);
        ASSERT_EQ(burst->particles().size(), 24u);
        for (const auto& p : burst->particles()) {
            EXPECT_LT(engine::distance(p.position, place), 0.1f);
        }
        t.frames(30, 0.05);  // every particle has ended
        EXPECT_FALSE(burst->isPlaying());
    }
}

}  // namespace
