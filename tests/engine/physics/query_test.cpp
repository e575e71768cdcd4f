/*
 * Casts rays and asks for points in a fixed row of boxes, checking that the layer mask and the
 * trigger flag decide what is found. The fixture builds the row anew for each test and no step is
 * run, so colliders must be open to queries as soon as they are made.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"

namespace {

using engine::Vec2;
using engine::physics::BoxCollider;
using engine::physics::kAllLayers;
using testing_support::PhysicsScene;

// Boxes in a row along y = 0 on layers 0, 3 and 5, with a layer-0 trigger in front.
class Queries : public ::testing::Test {
  protected:
    // The near faces of the boxes are at 0.75, 1.75 and 2.75, each centre less 0.25, and the
    // sensor's is at 0.4. These are the hitX values used below.
    Queries() {
        s.staticBox("Sensor", {0.5f, 0}, {0.2f, 0.2f})->get<BoxCollider>()->setTrigger(true);
        s.staticBox("L0", {1, 0}, {0.5f, 0.5f}, 0);
        s.staticBox("L3", {2, 0}, {0.5f, 0.5f}, 3);
        s.staticBox("L5", {3, 0}, {0.5f, 0.5f}, 5);
    }
    PhysicsScene s;
};

// Query settings, then the name and face of the nearest hit and the number of hits along the whole
// ray.
struct RayCase {
    uint32_t mask;
    bool triggers;
    const char* first;
    float hitX;
    size_t all;
};

TEST_F(Queries, RayCastHonoursLayersAndTriggers) {
    // The mask has one bit per layer: clearing bit 0 drops L0, and 1u << 5 leaves L5 alone.
    const RayCase cases[] = {
        {kAllLayers, false, "L0", 0.75f, 3},
        {kAllLayers & ~1u, false, "L3", 1.75f, 2},
        {1u << 5, false, "L5", 2.75f, 1},
        {kAllLayers, true, "Sensor", 0.4f, 4},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.first);
        auto hit = s.physics.rayCast({-1, 0}, {5, 0}, c.mask, c.triggers);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->node().name(), c.first);
        EXPECT_NEAR(hit->point.x, c.hitX, 1e-4f);
        EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
        // The ray starts at x = -1, hence the 1 added to the face's x.
        EXPECT_NEAR(hit->distance, c.hitX + 1, 1e-4f);
        auto all = s.physics.rayCastAll({-1, 0}, {5, 0}, c.mask, c.triggers);
        ASSERT_EQ(all.size(), c.all);
        EXPECT_EQ(all.front().collider, hit->collider);
        // Strictly rising fractions mean the hits are sorted from nearest to farthest with no
        // collider listed twice at the same place.
        for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].fraction, all[i].fraction);
    }
    // None of the boxes is on layer 7.
    EXPECT_FALSE(s.physics.rayCast({-1, 0}, {5, 0}, 1u << 7));
    EXPECT_FALSE(s.physics.rayCast({-1, 1}, {5, 1}));  // passes above everything
    EXPECT_FALSE(s.physics.rayCast({1, 0}, {1, 0}));   // no length, no direction
}

TEST_F(Queries, PointQueryHonoursLayersAndTriggers) {
    // Turns colliders into node names in the order found, so that a failure prints something
    // readable.
    auto names = [](const std::vector<engine::physics::Collider*>& found) {
        std::vector<std::string> out;
        for (auto* c : found) out.push_back(c->node().name());
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(s.physics.overlapPoint({2, 0.1f})), Names{"L3"});
    EXPECT_TRUE(s.physics.overlapPoint({2, 0.1f}, 1u << 5).empty());
    EXPECT_EQ(names(s.physics.overlapPoint({3, 0}, 1u << 5)), Names{"L5"});
    // Inside the sensor, yet empty: triggers are skipped unless asked for, as the next line does.
    EXPECT_TRUE(s.physics.overlapPoint({0.5f, 0}).empty());
    EXPECT_EQ(names(s.physics.overlapPoint({0.5f, 0}, kAllLayers, true)), Names{"Sensor"});
    EXPECT_TRUE(s.physics.overlapPoint({1.5f, 0}).empty());  // between boxes
}

}  // namespace
