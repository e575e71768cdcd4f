/*
 * Feeds infinite, NaN and oversized values into the physics layer by three routes: setters called
 * on live nodes, shape sizes set from code, and component fields read from JSON. Poses must come
 * out finite, oversized shapes must leave a log line, and bad fields must be reported one by one.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "physics_scene.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::PhysicsScene;

// Whatever code hands the physics layer, Box2D must never see it raw: its assertions end
// the game. Each of these used to abort.
TEST(PhysicsGuard, NonFiniteAndHugePosesFromCodeAreSteppedNotAsserted) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // 1e30 is finite, so a check for infinity and NaN alone would let the last pose through.
    for (Vec3 at : {Vec3{inf, 0, 0}, Vec3{0, -inf, 0}, Vec3{nan, nan, 0}, Vec3{1e30f, 1e30f, 0}}) {
        PhysicsScene s;
        engine::Node* ball = s.ball("Ball", {0, 0}, 0.5f);
        engine::Node* wall = s.staticBox("Wall", {0, -2}, {4, 0.5f});
        s.steps(2);
        // By now both nodes have been stepped with good poses, so this covers moving existing
        // bodies, one dynamic and one static.
        ball->setPosition(at);
        ball->setRotation(inf);
        wall->setPosition(at);
        ball->get<engine::physics::Body>()->setVelocity({nan, 1e30f});
        ball->get<engine::physics::Body>()->setAngularVelocity(inf);
        s.steps(5);
        // Created at the bad pose from the start, which covers building a body rather than moving
        // one.
        engine::Node* late = s.ball("Late", at.xy(), 0.5f);
        s.steps(5);
        Vec2 p = late->get<engine::physics::Body>()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << at.x;
    }
}

TEST(PhysicsGuard, ShapesBeyondTheWorldAreLeftOutWithALine) {
    PhysicsScene s;
    // One side out of range is enough for the box to be left out; its height of 1 is fine.
    s.staticBox("Huge", {0, 0}, {1e30f, 1});
    s.ball("Giant", {0, 0}, 1e30f);
    s.steps(3);
    EXPECT_TRUE(s.t.captured.contains("Huge: BoxCollider: a box of"));
    EXPECT_TRUE(s.t.captured.contains("Giant: CircleCollider: a circle's radius of"));
}

TEST(PhysicsGuard, ComponentFieldsBeyondTheBoundAreBadFields) {
    PhysicsScene s;
    // 1e300 fits a double but not a float, and the report must still show it as written. The
    // radius of 2e6 would fit a float, so it is refused for its size alone.
    auto entry = nlohmann::json::parse(R"({"name": "Crate", "components": [
        {"type": "Body", "velocity": [1e300, 0]},
        {"type": "BoxCollider", "size": [1, 1e30]},
        {"type": "CircleCollider", "radius": 2e6}]})");
    // Bad fields do not reject the entry: the node is still made.
    ASSERT_NE(s.t.world->instantiate(entry, nullptr, "Scenes/Crate.json"), nullptr);
    s.steps(3);
    for (const char* report :
         {"Scenes/Crate.json: Crate: component \"Body\" has a bad field: \"velocity\" holds 1e+300",
          "component \"BoxCollider\" has a bad field: \"size\" holds 1e+30",
          "component \"CircleCollider\" has a bad field: \"radius\" holds 2000000.0"}) {
        EXPECT_TRUE(s.t.captured.contains(report)) << report;
    }
    // One count for each bad field, three in all.
    EXPECT_EQ(s.t.resources.badDataCount(), 3u);
}

}  // namespace
