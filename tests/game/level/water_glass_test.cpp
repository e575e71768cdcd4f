#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../../engine/audio/clip_files.h"
#include "../../engine/test_world.h"
#include "engine/engine_components.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tween_system.h"
#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/level/dynamic_particle.h"
#include "game/level/game_manager.h"
#include "game/level/glass_fill.h"
#include "game/level/glass_out.h"
#include "game/level/level_components.h"
#include "game/level/obstacle.h"
#include "game/level/water_fill.h"
#include "game/pool/boom_effect.h"
#include "game/pool/boom_effect_factory.h"
#include "game/services/audio_manager.h"
#include "level_fixture.h"

namespace {

using engine::Vec2;
namespace ph = engine::physics;
using Level = ServerBase::Config::Level;

constexpr int kLevel = 7;

// Drives the shared collision-sound clock as the game's Global service does each frame.
struct CollisionClock : engine::Component {
    void onFrame() override {
        PlayerSystem::CollisionObstacleTime += static_cast<float>(time().delta);
    }
};

// Systems first, so the world (which refers to them) goes before they do.
struct WaterGlassTest : ::testing::Test {
    engine::tween::TweenSystem tweens;
    ph::PhysicsWorld physics;
    testing_support::TestWorld t;
    // The result reads and stores progress and may ask for an advert.
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::inMemory(t.log);
    engine::RecordingBridge bridge;
    AudioManager* audio = nullptr;
    GlassFill* fill = nullptr;
    std::vector<float> fills;
    std::vector<Define::LookType> looks;

    void SetUp() override {
        PlayerSystem::ResetState();
        engine::registerEngineComponents(t.registry);
        registerLevelComponents(t.registry);
        t.world->addSystem(&physics);
        t.world->addSystem(&tweens);
        // Long clips, so every sound played is still there to be counted.
        std::vector<std::string> names = {"collision", "win", "boom"};
        for (int i = 1; i <= 9; ++i) names.push_back("fill" + std::to_string(i));
        for (int i = 1; i <= 5; ++i) names.push_back("break" + std::to_string(i));
        for (const std::string& n : names) {
            audio_testing::writeFile(t.assets.path() / ("Audios/" + n + ".wav"),
                                     audio_testing::wavBytes(30));
        }
        std::filesystem::create_directories(t.assets.path() / "Prefabs/Level");
        std::filesystem::copy_file(
            std::filesystem::path(INKFLOW_ASSETS_DIR) / "Prefabs/Level/WaterParticle.json",
            t.assets.path() / "Prefabs/Level/WaterParticle.json");
        GameHost::Attach(t.world.get(), store.get(), &bridge);
        audio = AudioManager::GetInstance();
        Level level;
        level.ID = kLevel;
        level.levelGoal = 50;
        ServerBase::Config::Conf::Level[kLevel] = level;
        PlayerSystem::CurrentLevel = kLevel;
        PlayerSystem::CanDrawLine = true;
        PlayerSystem::EventRefreshFillAmount.Add(this, [this](float f) { fills.push_back(f); });
        PlayerSystem::EventRefreshGlassLook.Add(this,
                                                [this](Define::LookType l) { looks.push_back(l); });
        fill = t.world->createNode("Line")->add<GlassFill>();
        t.frames(1);
    }
    void TearDown() override {
        t.world->clear();
        ServerBase::Config::Conf::Level.clear();
        GameHost::Reset();
        PlayerSystem::ResetState();
    }
    void run(double seconds) { t.frames(static_cast<int>(std::lround(seconds * 60))); }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (engine::Node* n : audio->node().children()) {
            if (n->name() != "LoopSound") out.push_back(n->name());
        }
        return out;
    }
    int soundCount(const std::string& name) const {
        int n = 0;
        for (const std::string& s : sounds()) n += s == name;
        return n;
    }
    engine::Node* particle(Vec2 at = {}) {
        engine::Node* p = t.world->instantiate("Prefabs/Level/WaterParticle");
        p->get<ph::Body>()->setPosition(at);
        return p;
    }
    engine::Node* solid(const std::string& tag, Vec2 at, Vec2 size) {
        engine::Node* n = t.world->createNode(tag);
        n->setTag(tag);
        n->setPosition({at.x, at.y, 0});
        n->add<ph::BoxCollider>()->setSize(size);
        return n;
    }
};

TEST_F(WaterGlassTest, CountsTowardsTheGoalAndWinsExactlyAtIt) {
    for (int i = 1; i <= 51; ++i) fill->Count(*particle({static_cast<float>(i), 0}));
    ASSERT_EQ(fills.size(), 51u);
    EXPECT_FLOAT_EQ(fills[24], 0.5f);
    EXPECT_FLOAT_EQ(fills[49], 1.0f);
    EXPECT_FLOAT_EQ(fills[50], 1.02f);
    EXPECT_EQ(fill->triggerCount, 51);
    EXPECT_TRUE(PlayerSystem::IsPassCurrentLevel);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0], Define::LookType::Surprise);
    EXPECT_EQ(looks[1], Define::LookType::Happy);
    EXPECT_EQ(soundCount("win"), 1);
    EXPECT_EQ(soundCount("boom"), 1);
}

TEST_F(WaterGlassTest, FillSoundsClimbToNineAndSkipQuickFollowers) {
    std::vector<std::string> heard;
    for (int i = 0; i < 11; ++i) {
        run(0.2);
        fill->Count(*particle());
        fill->Count(*particle());  // in the same instant: counted, silent
    }
    for (const std::string& s : sounds()) heard.push_back(s);
    std::vector<std::string> expected;
    for (int i = 1; i <= 9; ++i) expected.push_back("fill" + std::to_string(i));
    expected.push_back("fill9");
    expected.push_back("fill9");
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(fill->triggerCount, 22);
}

TEST_F(WaterGlassTest, OnlyFreeWaterIsCountedAndOnlyOnce) {
    engine::Node* p = particle();
    p->setTag("Ice");
    fill->Count(*p);
    EXPECT_EQ(fill->triggerCount, 0);

    p->setTag("DynamicParticle");
    fill->Count(*p);
    fill->Count(*p);  // left the glass and came back
    EXPECT_EQ(fill->triggerCount, 1);
    EXPECT_EQ(p->tag(), "InGlassWater");
}

TEST_F(WaterGlassTest, ParticleFallingIntoTheTriggerIsCountedAndSlowed) {
    engine::Node* area = t.world->createNode("Inside");
    area->setPosition({0, -2, 0});
    auto* box = area->add<ph::BoxCollider>();
    box->setSize({2, 1});
    box->setTrigger(true);
    auto* inside = area->add<GlassFill>();
    engine::Node* drop = particle({0, 0});
    engine::Node* frozen = particle({0.5f, 0});
    frozen->get<DynamicParticle>()->Freeze();
    run(1.0);
    EXPECT_EQ(inside->triggerCount, 1);
    EXPECT_EQ(drop->tag(), "InGlassWater");
    EXPECT_EQ(frozen->tag(), "Ice");
}

TEST_F(WaterGlassTest, ResultWaitsForTheWaterToSettle) {
    for (int i = 0; i < 50; ++i) fill->Count(*particle());
    run(0.4);
    fill->Count(*particle());  // a late trickle restarts the wait
    run(0.5 + 1.4);
    EXPECT_FALSE(fill->settlementShown);
    run(0.2);
    EXPECT_TRUE(fill->settlementShown);
    EXPECT_FALSE(PlayerSystem::CanDrawLine);
}

TEST_F(WaterGlassTest, TenObstacleHitsAtOnceRingOnce) {
    t.world->createNode("Clock")->add<CollisionClock>();
    PlayerSystem::CollisionObstacleTime = 1;
    engine::Node* stick = solid("Obstacle", {0, -1}, {4, 0.2f});
    auto* obstacle = stick->add<Obstacle>();
    for (int i = 0; i < 10; ++i) particle({-1.8f + 0.4f * static_cast<float>(i), 0});
    run(0.6);
    EXPECT_EQ(obstacle->count, 10);
    EXPECT_EQ(soundCount("collision"), 1);
}

TEST_F(WaterGlassTest, IceFreezesTheDropAndFrozenDropsFreezeOthers) {
    PlayerSystem::CollisionObstacleTime = 1;
    solid("Ice", {0, -1}, {1, 0.2f});
    engine::Node* first = particle({0, -0.5f});
    run(0.5);
    ASSERT_EQ(first->tag(), "Ice");
    EXPECT_FALSE(first->get<ph::CircleCollider>()->enabled());
    EXPECT_FLOAT_EQ(first->get<ph::CircleCollider>()->radius(), 0.065f);
    engine::Node* second = particle({first->position().x, first->position().y + 0.4f});
    run(0.5);
    EXPECT_EQ(second->tag(), "Ice");
    EXPECT_GT(second->position().y, first->position().y);  // rests on the frozen one
}

TEST_F(WaterGlassTest, HotTurnsTheDropToSteamThatShrinksAway) {
    solid("Hot", {0, -1}, {1, 0.2f});
    engine::Node* drop = particle({0, -0.5f});
    auto* water = drop->get<DynamicParticle>();
    run(0.5);  // no burst factory here: the touch goes on without one
    ASSERT_TRUE(water->gas);
    EXPECT_FALSE(drop->activeSelf());
    int breaks = 0;
    for (const std::string& s : sounds()) breaks += s.rfind("break", 0) == 0;
    EXPECT_EQ(breaks, 1);

    water->startTime = static_cast<float>(t.world->time().time) - 0.25f;
    water->ScaleDown();
    EXPECT_NEAR(drop->localScale().x, 0.75f, 1e-3);
    water->startTime = static_cast<float>(t.world->time().time) - 1.0f;
    water->ScaleDown();
    EXPECT_TRUE(drop->isDestroyed());
}

TEST_F(WaterGlassTest, SpillingOverTheRimRestoresGravity) {
    engine::Node* area = t.world->createNode("Out");
    area->setPosition({0, -1, 0});
    auto* box = area->add<ph::BoxCollider>();
    box->setSize({3, 0.5f});
    box->setTrigger(true);
    area->add<GlassOut>();
    engine::Node* counted = particle({-0.5f, 0});
    engine::Node* free = particle({0.5f, 0});
    counted->setTag("InGlassWater");
    counted->get<ph::Body>()->setGravityScale(0.3f);
    free->get<ph::Body>()->setGravityScale(0.3f);
    run(1.5);
    EXPECT_FLOAT_EQ(counted->get<ph::Body>()->gravityScale(), 1);
    EXPECT_FLOAT_EQ(free->get<ph::Body>()->gravityScale(), 0.3f);
}

// Counts the steps that ran Box2D's continuous collision (as the step before reports it).
struct ContinuousSteps : engine::Component {
    ph::PhysicsWorld* physics = nullptr;
    int steps = 0;
    void onStep() override { steps += physics->continuousCollision(); }
};

// A step moves a drop by its speed without looking in between, and the game runs drops
// without Box2D's continuous collision: falling from the top of the view onto a stroke at
// the bottom, a drop without its top speed lands beyond the stroke; with it, none does.
TEST_F(WaterGlassTest, DropsFallingTheWholeViewStayOnAStroke) {
    // A stroke's segment as a finished stroke has it: heavy, lying across two posts with
    // nothing under it.
    solid("Floor", {0, -4.6f}, {6, 0.2f});
    solid("LeftPost", {-2.6f, -3.5f}, {0.2f, 2});
    solid("RightPost", {2.6f, -3.5f}, {0.2f, 2});
    engine::Node* line = t.world->createNode("Stroke");
    line->setPosition({0, -2.47f, 0});
    engine::Node* segment = t.world->createNode("Collider", line);
    segment->setLocalScale({1, GameManager::LineColliderScaleY, 1});
    segment->add<ph::BoxCollider>()->setSize({5, GameManager::LineColliderHeight});
    auto* stroke = line->add<ph::Body>();
    stroke->setFixedMass(500);
    auto* continuous = t.world->createNode("Watch")->add<ContinuousSteps>();
    continuous->physics = &physics;
    auto passed = [&](bool topSpeed) {
        continuous->steps = 0;
        std::vector<engine::Node*> drops;
        for (int i = 0; i < 12; ++i) {
            // Spread over a step's fall, so some cross the stroke at the worst moment.
            drops.push_back(particle({-2.2f + 0.4f * static_cast<float>(i), 5.0f + 0.05f * i}));
            if (!topSpeed) drops.back()->get<ph::Body>()->setMaxSpeed(0);
        }
        run(4);
        int below = 0;
        for (engine::Node* d : drops) {
            below += d->get<ph::Body>()->position().y < line->position().y;
            d->destroy();
        }
        t.frames(1);
        return below;
    };
    EXPECT_GT(passed(false), 0) << "the fixture no longer shows drops passing a stroke";
    EXPECT_EQ(passed(true), 0);
    EXPECT_EQ(continuous->steps, 0);
}

// The shipped drop's top speed is its guard against the thinnest stroke: a step at that
// speed, with what gravity adds in it, stops short of carrying a drop from touching the
// stroke to beyond its middle, where the contact would push it out the far side.
TEST_F(WaterGlassTest, TheShippedDropsTopSpeedKeepsAStepShortOfAStrokesMiddle) {
    engine::Node* drop = t.world->instantiate(WaterFill::kTemplate);
    ASSERT_NE(drop, nullptr);
    auto* body = drop->get<ph::Body>();
    auto* circle = drop->get<ph::CircleCollider>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(circle, nullptr);
    float dt = static_cast<float>(engine::FrameTime::kFixedStep);
    float step = (body->maxSpeed() + 9.81f * body->gravityScale() * dt) * dt;
    float stroke = GameManager::LineColliderHeight * GameManager::LineColliderScaleY;
    EXPECT_GT(body->maxSpeed(), 0);
    EXPECT_LT(step, circle->radius() + 0.5f * stroke);
}

TEST_F(WaterGlassTest, WaterFillPacksTheBubbleWithoutOverlap) {
    engine::Node* tap = t.world->createNode("Tap");
    tap->setPosition({1, 2, 0});
    auto* water = tap->add<WaterFill>();
    ASSERT_EQ(water->particles().size(), 50u);
    std::vector<Vec2> at;
    for (const engine::NodeRef& p : water->particles()) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->parent(), nullptr);
        at.push_back(p->position().xy());
    }
    for (size_t i = 0; i < at.size(); ++i) {
        Vec2 d = at[i] - Vec2{1, 2};
        EXPECT_LE(std::sqrt(d.x * d.x + d.y * d.y), 0.83f - 0.06f + 1e-4f) << i;
        for (size_t j = i + 1; j < at.size(); ++j) {
            Vec2 e = at[i] - at[j];
            EXPECT_GE(std::sqrt(e.x * e.x + e.y * e.y), 0.12f) << i << " " << j;
        }
    }
    EXPECT_EQ(WaterFill::Layout(50, 0.06f, 0.83f), WaterFill::Layout(50, 0.06f, 0.83f));
}

// Where the burst pool shows bursts now (world positions of its active effects).
std::vector<Vec2> ShownBursts() {
    std::vector<Vec2> out;
    for (engine::Node* n : BoomEffectFactory::Instance->node().children()) {
        if (n->activeInHierarchy() && n->get<BoomEffect>()) out.push_back(n->position().xy());
    }
    return out;
}

std::vector<std::string> BreakSounds() {
    std::vector<std::string> out;
    for (engine::Node* n : AudioManager::GetInstance()->node().children()) {
        if (!n->isDestroyed() && n->name().rfind("break", 0) == 0) out.push_back(n->name());
    }
    return out;
}

// In a started level, with the shipped drop, hot plate and glass: one drop falls on the
// plate above the glass, another beside the plate straight into the glass.
TEST(LevelSteam, ADropTouchingSomethingHotBurstsWhereItIsAndIsNeverCounted) {
    game_testing::LevelFixture f;
    engine::Node* hot = nullptr;
    f.startLevel(1, [&] {
        hot = f.world->instantiate("Prefabs/Level/Hot");
        hot->setPosition({-2.75f, -0.9f, 0});
        hot->setLocalScale({0.3f, 0.3f, 1});  // its top at y = -0.75
    });
    ASSERT_NE(hot->get<ph::Body>(), nullptr);
    EXPECT_EQ(hot->get<ph::Body>()->type(), ph::BodyType::Kinematic);  // as the level made it
    engine::Node* glass = f.world->instantiate("Prefabs/Level/Glass");
    glass->setPosition({-2.5f, -2, 0});
    auto* fill = glass->find("Line")->get<GlassFill>();
    ASSERT_NE(fill, nullptr);
    auto drop = [&](Vec2 at) {
        engine::Node* p = f.world->instantiate("Prefabs/Level/WaterParticle");
        p->get<ph::Body>()->setPosition(at);
        return p;
    };
    engine::Node* steam = drop({-2.75f, -0.4f});
    engine::Node* water = drop({-2.2f, -0.4f});
    auto* particle = steam->get<DynamicParticle>();
    ASSERT_NE(BoomEffectFactory::Instance, nullptr);
    ASSERT_TRUE(ShownBursts().empty());
    ASSERT_TRUE(BreakSounds().empty());

    for (int i = 0; i < 60 && !particle->gas; ++i) {
        ASSERT_TRUE(steam->activeSelf()) << "gone before it touched";
        f.frames(1);
    }
    ASSERT_TRUE(particle->gas) << "the drop never reached the plate";
    // All in the frame of the touch: gone at once, not shrinking first.
    EXPECT_FALSE(steam->activeSelf());
    EXPECT_NEAR(particle->startTime, f.world->time().time, 1e-4);
    const Vec2 at = steam->position().xy();
    EXPECT_NEAR(at.y, -0.75f + 0.06f, 0.05f);  // on the plate
    std::vector<Vec2> bursts = ShownBursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].x, at.x, 1e-4);
    EXPECT_NEAR(bursts[0].y, at.y, 1e-4);
    std::vector<std::string> breaks = BreakSounds();
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_TRUE(breaks[0] == "break1" || breaks[0] == "break2" || breaks[0] == "break3" ||
                breaks[0] == "break4" || breaks[0] == "break5")
        << breaks[0];

    f.frames(90);
    EXPECT_EQ(water->tag(), "InGlassWater");  // the glass does count what reaches it
    EXPECT_EQ(fill->triggerCount, 1);
    EXPECT_EQ(steam->tag(), "DynamicParticle");
    EXPECT_FALSE(steam->activeSelf());
    EXPECT_EQ(ShownBursts().size(), 1u);  // one touch, one burst
}

}  // namespace
