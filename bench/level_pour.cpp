/*
 * Pours drops into a basin built beside a running level and times both the game's whole frames and
 * the physics step. pourThroughGame starts a session, puts a StepMark on either side of the
 * physics world and lets the player run the level. A frame-end hook then moves through waiting for
 * the game manager, building the basin, letting a step pass, copying the Box2D world and
 * measuring. Hook and marks share its locals by reference, so they are taken off the world before
 * it returns.
 */
#include "level_pour.h"

#include <chrono>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/level/game_manager.h"
#include "game/level/water_fill.h"
#include "level_session.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Right of the level's own view, far enough that nothing of the level reaches it.
constexpr engine::Vec2 kBasin{20, 0};
constexpr int kDropsPerBubble = 250;
constexpr int kBubblesPerRow = 4;
// A bubble of 250 drops of 0.06 with the game's gap between them.
constexpr float kBubbleRadius = 1.15f;
// As thin as a stroke's collider.
constexpr float kRampThickness = GameManager::LineColliderHeight * GameManager::LineColliderScaleY;

void solid(engine::World& world, const char* name, engine::Vec2 at, engine::Vec2 size,
           float degrees = 0) {
    engine::Node* n = world.createNode(name);
    n->setPosition({kBasin.x + at.x, kBasin.y + at.y, 0});
    n->setRotation(degrees);
    auto box = std::make_unique<engine::physics::BoxCollider>();
    box->setShape({}, size, 0);
    n->attach(std::move(box), "BoxCollider");
}

// A floor 10 wide with walls, a thin ramp across it, and the bubbles above in rows of four.
size_t buildPour(engine::World& world, int drops) {
    solid(world, "PourFloor", {0, -4}, {10.4f, 0.3f});
    // The walls run from 1.5 - 5.65 = -4.15, level with the floor's underside, up to 7.15, which
    // leaves no gap at the corners.
    solid(world, "PourLeftWall", {-5.2f, 1.5f}, {0.3f, 11.3f});
    solid(world, "PourRightWall", {5.2f, 1.5f}, {0.3f, 11.3f});
    solid(world, "PourRamp", {-0.8f, -1}, {7.5f, kRampThickness}, -8);
    size_t made = 0;
    // For 600 drops this makes three bubbles of 250, 250 and 100.
    for (int i = 0; i * kDropsPerBubble < drops; ++i) {
        engine::Node* tap = world.createNode("PourBubble");
        // Columns 0 to 3 land at -3.6, -1.2, 1.2 and 3.6; the 2.4 spacing exceeds the bubble's 2.3
        // diameter, so neighbours start apart.
        float x = (static_cast<float>(i % kBubblesPerRow) - 1.5f) * 2.4f;
        float y = 2.0f + 2.4f * static_cast<float>(i / kBubblesPerRow);
        tap->setPosition({kBasin.x + x, kBasin.y + y, 0});
        auto fill = std::make_unique<WaterFill>();
        fill->count = std::min(kDropsPerBubble, drops - i * kDropsPerBubble);
        fill->radius = 0.06f;
        fill->innerRadius = kBubbleRadius;
        // Kept because the move below empties fill; the total is what the components report, not
        // what was asked for.
        WaterFill* raw = fill.get();
        tap->attach(std::move(fill), "WaterFill");
        made += raw->particles().size();
    }
    return made;
}

// Marks the start and the end of the physics world's step among the world's systems.
class StepMark final : public engine::WorldSystem {
  public:
    StepMark(bool start, Clock::time_point& began, double& total, const bool& timing)
        : start_(start), began_(began), total_(total), timing_(timing) {}
    void onStep(engine::World&) override {
        if (!timing_) return;
        if (start_) {
            began_ = Clock::now();
        } else {
            total_ += std::chrono::duration<double>(Clock::now() - began_).count();
        }
    }

  private:
    bool start_;
    Clock::time_point& began_;
    double& total_;
    const bool& timing_;
};

}  // namespace

// The speed comes from the collider behind the body's first fixture, so non-zero user data there
// must be a Collider pointer. A body without fixture, collider or owner gives 0.
float topSpeedOf(const b2Body& body) {
    // Box2D hands out a fixture's user data only from a non-const fixture.
    b2Fixture* f = const_cast<b2Body&>(body).GetFixtureList();
    if (!f) return 0;
    auto* collider = reinterpret_cast<const engine::physics::Collider*>(f->GetUserData().pointer);
    const engine::physics::Body* owner = collider ? collider->body() : nullptr;
    return owner ? owner->maxSpeed() * engine::physics::PhysicsWorld::lengthScale() : 0;
}

PourRun pourThroughGame(const std::filesystem::path& saveDir, int level, int drops, uint64_t steps,
                        bool countBusy) {
    PourRun run;
    LevelSession session(INKFLOW_ASSETS_DIR, saveDir, 1);
    // ok stays false on each early return, with error saying why.
    if (!session.enter(level, run.error)) return run;
    engine::World& world = session.world();
    app::EngineSystems& systems = session.systems();
    engine::physics::PhysicsWorld& physics = systems.physics;
    run.velocityIterations = physics.velocityIterations();
    run.positionIterations = physics.positionIterations();
    run.dt = static_cast<float>(world.time().fixedDelta);

    // The physics world between two marks; the systems after it keep their order.
    bool timing = false;
    Clock::time_point began;
    StepMark before(true, began, run.physicsSeconds, timing);
    StepMark after(false, began, run.physicsSeconds, timing);
    engine::WorldSystem* later[] = {&systems.tweens, systems.audio.get(), systems.renderer.get()};
    world.removeSystem(&physics);
    for (engine::WorldSystem* s : later) world.removeSystem(s);
    world.addSystem(&before);
    world.addSystem(&physics);
    world.addSystem(&after);
    for (engine::WorldSystem* s : later) {
        // Audio and renderer may be absent, and a null entry is not put back.
        if (s) world.addSystem(s);
    }

    bool built = false, done = false;
    uint64_t stepAtStart = 0, lastStep = 0;
    Clock::time_point resume;
    uint64_t hook = world.addFrameEndHook([&] {
        // Read first, while resume is set last, so the hook's own work stays out of frameSeconds.
        Clock::time_point now = Clock::now();
        if (done) return;
        uint64_t step = world.time().stepCount;
        if (!built) {
            if (!GameManager::Instance) return;
            built = true;
            run.drops = buildPour(world, drops);
            lastStep = step;
            return;
        }
        if (!timing) {
            // The first step settled the new drops' masses: the copy starts from there.
            if (step == lastStep) return;
            timing = true;
            run.copy = Box2dCopy::of(physics.box2d(), topSpeedOf);
            run.path.follow(physics.box2d());
            // If the drops were built at step 40, the copy is made at 41 or later, and run.steps
            // counts from there.
            stepAtStart = lastStep = step;
            resume = Clock::now();
            return;
        }
        run.frameSeconds += std::chrono::duration<double>(now - resume).count();
        // A frame may hold several steps or none. Going from 41 to 43 records the frame's final
        // state twice, so the number of records matches run.steps, by which the busy figures are
        // divided.
        for (; lastStep < step; ++lastStep) {
            run.path.record(physics.box2d());
            if (countBusy) run.busy.add(Busy::of(physics.box2d()));
        }
        run.steps = step - stepAtStart;
        if (run.steps >= steps) {
            done = true;
            timing = false;
        }
        resume = Clock::now();
    });
    session.player().endEarly = [&]() -> const char* { return done ? "poured" : nullptr; };
    session.player().play({}, true, 600);
    // The session is declared before the marks and the hook's captures and so outlives them; its
    // world must let go of them here.
    world.removeFrameEndHook(hook);
    world.removeSystem(&before);
    world.removeSystem(&after);
    if (run.steps < steps) {
        run.error = built ? "the level ended before the pour did" : "the level never started";
        return run;
    }
    run.busy.divide(run.steps);
    run.ok = true;
    return run;
}

}  // namespace bench
