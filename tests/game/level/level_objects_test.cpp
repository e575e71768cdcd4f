/*
 * Tries out single level components in a small world that has just input, physics and tweens, with
 * no game manager. A test creates nodes, adds the component and runs a frame or more so that it
 * takes up its starting state, then calls it directly or lets time and pointer events drive it.
 * Expected values are worked out from the numbers set in the test, so changing a speed, limit or
 * frequency means changing the expectation as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../../engine/test_world.h"
#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_system.h"
#include "game/level/conveyor.h"
#include "game/level/level_components.h"
#include "game/level/magnify_glass.h"
#include "game/level/obstacle.h"
#include "game/level/trignometric.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Systems first, so the world (which refers to them) goes before they do.
struct LevelObjectsTest : ::testing::Test {
    engine::tween::TweenSystem tweens;
    engine::physics::PhysicsWorld physics;
    engine::input::InputSystem input;
    testing_support::TestWorld t;

    void SetUp() override {
        registerLevelComponents(t.registry);
        t.world->addSystem(&input);
        t.world->addSystem(&physics);
        t.world->addSystem(&tweens);
    }
    void TearDown() override { t.world->clear(); }
    // Whole frames of 1/60 s that add up to `seconds`.
    void run(double seconds) { t.frames(static_cast<int>(std::lround(seconds * 60))); }
};

TEST_F(LevelObjectsTest, StickDipsUnderWaterAndRisesAfterTheLastParticleLeaves) {
    engine::Node* stick = t.world->createNode("Stick");
    stick->setPosition({0, 1, 0});
    auto* o = stick->add<Obstacle>();
    t.frames(1);
    // The first frame stores the resting height in y. Dips are measured from it, so the wet
    // position below is 1 - 0.05 = 0.95.
    ASSERT_FLOAT_EQ(o->y, 1);

    o->SetHit();
    o->SetHit();  // a second particle: no second dip
    run(0.2);
    EXPECT_NEAR(stick->position().y, 1 - 0.05, 1e-4);
    o->SetLeave();  // one of two leaves: stays down
    run(0.5);
    EXPECT_NEAR(stick->position().y, 1 - 0.05, 1e-4);
    EXPECT_TRUE(o->isHit);

    o->SetLeave();  // the last leaves: up 0.15 s later, over 0.15 s
    // run rounds to whole frames: 0.14 s becomes 8 frames, or 0.133 s, which is still inside the
    // 0.15 s delay. The 15 frames after that bring the total to 0.383 s, past the 0.30 s at which
    // delay and rise are both over.
    run(0.14);
    EXPECT_NEAR(stick->position().y, 1 - 0.05, 1e-4);
    run(0.25);
    EXPECT_NEAR(stick->position().y, 1, 1e-4);
    EXPECT_FALSE(o->isHit);
}

TEST_F(LevelObjectsTest, WaterLandingDuringThePendingRiseCancelsIt) {
    engine::Node* stick = t.world->createNode("Stick");
    auto* o = stick->add<Obstacle>();
    t.frames(1);
    o->SetHit();
    run(0.2);
    o->SetLeave();
    // 0.05 s into a rise of 0.15 s the stick is somewhere between -0.05 and 0. Only the range is
    // checked, so the test doesn't depend on the easing of the movement.
    run(0.15 + 0.05);  // the rise is under way
    float partWay = stick->position().y;
    EXPECT_GT(partWay, -0.05f);
    EXPECT_LT(partWay, 0.0f);
    o->SetHit();  // cancels the rise; isHit is still set, so no new dip
    run(0.5);
    EXPECT_NEAR(stick->position().y, partWay, 1e-4);
    // The count went 1, 0, 1: the new particle is counted even though it starts no dip.
    EXPECT_EQ(o->count, 1);
}

TEST_F(LevelObjectsTest, GlassKeepsTheStickDown) {
    auto* o = t.world->createNode("Stick")->add<Obstacle>();
    t.frames(1);
    // Glass presses to 0.06 and water to 0.05, so the depth tells which of the two is holding the
    // stick. Had the water's leave started a rise, the stick would be back at 0 after the half
    // second below.
    o->SetGlassHit();
    run(0.2);
    EXPECT_NEAR(o->node().position().y, -0.06, 1e-4);
    o->SetHit();  // water on a pressed stick changes nothing
    o->SetLeave();
    run(0.5);
    EXPECT_NEAR(o->node().position().y, -0.06, 1e-4);
    o->SetLeaveGlass();
    run(0.3);
    EXPECT_NEAR(o->node().position().y, 0, 1e-4);
    EXPECT_FALSE(o->isGlassHit);
}

TEST_F(LevelObjectsTest, ConveyorPushesAlongItsDirection) {
    struct Case {
        float rotation;
        Vec2 direction;
    };
    // The push points along (cos, -sin) of the belt's rotation: 30 degrees gives (0.866, -0.5) and
    // -90 gives (0, 1).
    for (const Case& c : {Case{30, {0.8660254f, -0.5f}}, Case{0, {1, 0}}, Case{-90, {0, 1}}}) {
        engine::Node* belt = t.world->createNode("Conveyor");
        belt->setLocalRotation(c.rotation);
        auto* conveyor = belt->add<Conveyor>();
        conveyor->rotateSpeed = 4;
        conveyor->glassRotateSpeed = 9;
        t.frames(1);
        // The two nodes differ only in name, yet the crate is pushed at rotateSpeed and the glass
        // at glassRotateSpeed. At 30 degrees that is (3.46, -2) for the crate and (7.79, -4.5) for
        // the glass.
        engine::Node* crate = t.world->createNode("Crate");
        engine::Node* glass = t.world->createNode("Glass");
        Vec2 push = conveyor->PushFor(*crate);
        EXPECT_NEAR(push.x, 4 * c.direction.x, 1e-4) << c.rotation;
        EXPECT_NEAR(push.y, 4 * c.direction.y, 1e-4) << c.rotation;
        Vec2 glassPush = conveyor->PushFor(*glass);
        EXPECT_NEAR(glassPush.x, 9 * c.direction.x, 1e-4) << c.rotation;
        EXPECT_NEAR(glassPush.y, 9 * c.direction.y, 1e-4) << c.rotation;
    }
}

TEST_F(LevelObjectsTest, ConveyorCarriesABodyAndTurnsItsWheels) {
    physics.setGravity({0, -9.81f});
    engine::Node* belt = t.world->createNode("Conveyor");
    // A kinematic body isn't moved by gravity or by the crate's weight, so the belt stays in place
    // under it.
    belt->add<engine::physics::Body>()->setType(engine::physics::BodyType::Kinematic);
    belt->add<engine::physics::BoxCollider>()->setSize({6, 0.2f});
    engine::Node* wheel = belt->createChild("Left");
    auto* conveyor = belt->add<Conveyor>();
    conveyor->rotateSpeed = 5;
    // Degrees per second, turned the negative way: one second of frames takes the wheel from 0 to
    // -90.
    conveyor->wheelSpeed = 90;

    engine::Node* crate = t.world->createNode("Crate");
    // The crate's underside starts at 0.25 and the belt's top is at 0.1, so it falls for a moment
    // before the belt can carry it. The distance checked below is therefore a loose lower bound,
    // not the belt's speed times one second.
    crate->setPosition({0, 0.4f, 0});
    crate->add<engine::physics::Body>();
    crate->add<engine::physics::BoxCollider>()->setSize({0.3f, 0.3f});
    run(1.0);
    EXPECT_GT(crate->position().x, 0.2f);            // carried to the right
    EXPECT_NEAR(wheel->localRotation(), -90, 1e-3);  // 60 frames at minus the editor speed
}

TEST_F(LevelObjectsTest, OscillatorsFollowTheirWaves) {
    engine::Node* mover = t.world->createNode("Mover");
    mover->setLocalPosition({1, 2, 0});
    auto* m = mover->add<TrignometricMovement>();
    m->Distance = {0.5f, 1, 0};
    m->MovementFrequency = {2, 3, 0};
    // With circular set, x follows a sine and y a cosine. At 0.5 s that puts the mover at about x
    // = 1 + 0.5 * sin(1) = 1.42 and y = 2 + cos(1.5) = 2.07.
    m->circular = true;
    engine::Node* spinner = t.world->createNode("Spinner");
    // The wave is added to the starting angle and doesn't replace it: at 0.5 s the spinner is near
    // 10 + 30 * sin(0.5) = 24.4 degrees.
    spinner->setLocalRotation(10);
    auto* r = spinner->add<TrignometricRotation>();
    r->AngleLimit = {0, 0, 30};
    r->RotationFrequency = {0, 0, 1};
    engine::Node* still = t.world->createNode("Still");
    still->setLocalRotation(5);
    auto* zero = still->add<TrignometricRotation>();
    zero->RotationFrequency = {0, 0, 4};  // no limit: nothing moves
    engine::Node* pulse = t.world->createNode("Pulse");
    auto* s = pulse->add<TrignometricScale>();
    s->ScaleLimit = {0.2f, 0.2f, 0};
    s->ScaleFrequency = {4, 4, 0};

    t.frames(30);  // t = 0.5 s since the scene began
    // Expectations use the world's own scene time instead of a literal 0.5, so they share the
    // phase the components see, including any rounding in the frame sum.
    float time = static_cast<float>(t.world->timeSinceSceneLoad());
    EXPECT_NEAR(mover->localPosition().x, 1 + std::sin(time * 2) * 0.5f, 1e-4);
    EXPECT_NEAR(mover->localPosition().y, 2 + std::cos(time * 3) * 1, 1e-4);
    EXPECT_NEAR(spinner->localRotation(), 10 + std::sin(time) * 30, 1e-3);
    EXPECT_FLOAT_EQ(still->localRotation(), 5);
    EXPECT_NEAR(pulse->localScale().x, 1 + std::sin(time * 4) * 0.2f, 1e-4);
    // ScaleLimit has no z part, so that axis keeps its scale of 1.
    EXPECT_FLOAT_EQ(pulse->localScale().z, 1);
}

TEST_F(LevelObjectsTest, MagnifierFollowsTheFingerWithinItsLimits) {
    engine::Node* cameraNode = t.world->createNode("Main Camera");
    cameraNode->setTag("MainCamera");
    cameraNode->setPosition({0, 0, -10});
    auto* main = cameraNode->add<engine::render::Camera>();
    main->setSize(6);
    engine::Node* lens = t.world->createNode("Magnifier");
    auto* glass = lens->add<MagnifyGlass>();
    t.frames(1);
    // This lens node was given no camera of its own, yet the component must have one after its
    // first frame. Its size is a fifth of the main camera's, 6 / 5 = 1.2, which magnifies five
    // times.
    ASSERT_NE(glass->magnifyCamera, nullptr);
    EXPECT_FLOAT_EQ(glass->magnifyCamera->size(), 6.0f / 5);

    struct Case {
        Vec2 world;
        Vec2 expected;
    };
    // Each axis is limited by itself, x to 2.36 and y to 5.5 either way: (9, 0) loses only its x,
    // while (-9, -20) is held on both.
    for (const Case& c : {Case{{1, 2}, {1, 2}}, Case{{9, 0}, {2.36f, 0}},
                          Case{{-9, -20}, {-2.36f, -5.5f}}, Case{{0, 30}, {0, 5.5f}}}) {
        // Events carry screen positions, so the world point is converted through the main camera
        // first. No Down is sent: the lens follows a pointer that merely moves.
        input.push(engine::input::PointerAction::Move, main->worldToScreen(c.world));
        t.frames(1);
        EXPECT_NEAR(lens->position().x, c.expected.x, 1e-3);
        EXPECT_NEAR(lens->position().y, c.expected.y, 1e-3);
        EXPECT_FLOAT_EQ(lens->position().z, -10);
    }
}

// The lens draws the level a second time, so it only does while a finger is down (and
// once at the start, to have its pictures ready).
TEST_F(LevelObjectsTest, MagnifierDrawsOnlyWhileTheFingerIsDown) {
    engine::Node* cameraNode = t.world->createNode("Main Camera");
    cameraNode->setTag("MainCamera");
    auto* main = cameraNode->add<engine::render::Camera>();
    engine::Node* lens = t.world->createNode("Magnifier");
    lens->add<engine::render::Camera>()->setTargetSize(64, 64);
    auto* glass = lens->add<MagnifyGlass>();
    t.frames(1);
    ASSERT_NE(glass->magnifyCamera, nullptr);
    EXPECT_TRUE(glass->magnifyCamera->enabled()) << "the first frame warms the lens up";
    t.frames(1);
    EXPECT_FALSE(glass->magnifyCamera->enabled());
    input.push(engine::input::PointerAction::Down, main->worldToScreen({1, 1}));
    t.frames(1);
    EXPECT_TRUE(glass->magnifyCamera->enabled());
    // Down and Up go into separate frames, so that the enabled state between them can be seen.
    input.push(engine::input::PointerAction::Up, main->worldToScreen({1, 1}));
    t.frames(1);
    EXPECT_FALSE(glass->magnifyCamera->enabled());
}

}  // namespace
