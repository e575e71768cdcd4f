// What our physics layer costs on top of Box2D: the same 500 small circles poured into the
// same box for 1000 steps, once through World + PhysicsWorld + components (a listener
// component per particle counting its touch begins) and once on Box2D alone with a contact
// listener counting the same. Prints Google Benchmark's table, then the comparison that
// counts: both sides run the same number of steps, alternately (which goes first swaps
// every round) over many rounds, and the ratio is that of the two medians, so a burst of
// noise on the machine lands on both sides instead of deciding the figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "bench_world.h"
#include "engine/core/frame_time.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr int kParticles = 500;
constexpr int kColumns = 20;
constexpr float kRadius = 0.08f;
constexpr float kSpacing = 0.2f;
constexpr int kSteps = 1000;
// The world's own fixed step, the double our layer accumulates; Box2D takes it as a float.
constexpr double kStep = engine::FrameTime::kFixedStep;
constexpr int kRounds = 15;

struct Piece {
    engine::Vec2 center, half;
};
// Floor and two walls of a level-sized box (5.4 wide, 11 tall).
constexpr Piece kBox[] = {
    {{0, -0.1f}, {2.8f, 0.1f}}, {{-2.8f, 5.5f}, {0.1f, 5.6f}}, {{2.8f, 5.5f}, {0.1f, 5.6f}}};

engine::Vec2 particleAt(int i) {
    return {-1.9f + kSpacing * static_cast<float>(i % kColumns),
            0.5f + kSpacing * static_cast<float>(i / kColumns)};
}

struct Result {
    double bestSeconds = 0;
    long begins = 0;
    void record(double seconds, long count) {
        if (bestSeconds == 0 || seconds < bestSeconds) bestSeconds = seconds;
        begins = count;
    }
};
Result ours, raw;

// --- through our layer -------------------------------------------------------------------

class BeginCounter : public engine::Component, public engine::physics::ContactListener {
  public:
    long begins = 0;
    void onContactBegin(const engine::physics::Contact&) override { ++begins; }
};

struct OurScene : BenchWorld {
    engine::physics::PhysicsWorld physics;
    std::vector<BeginCounter*> counters;

    // The world goes before the physics it steps, as it always did.
    ~OurScene() { world.reset(); }

    OurScene() {
        world->addSystem(&physics);
        engine::Node* box = world->createNode("Box");
        for (const Piece& p : kBox) {
            auto c = std::make_unique<engine::physics::BoxCollider>();
            c->setShape(p.center, p.half * 2, 0);
            box->attach(std::move(c), "BoxCollider");
        }
        for (int i = 0; i < kParticles; ++i) {
            engine::Node* n = world->createNode("Drop");
            n->setPosition({particleAt(i)});
            n->add<engine::physics::Body>();
            auto c = std::make_unique<engine::physics::CircleCollider>();
            c->setRadius(kRadius);
            n->attach(std::move(c), "CircleCollider");
            counters.push_back(n->add<BeginCounter>());
        }
    }

    long begins() const {
        long total = 0;
        for (auto* c : counters) total += c->begins;
        return total;
    }
};

struct Run {
    double seconds = 0;
    long begins = 0;
    uint64_t steps = 0;
};

// Our layer looks for continuous collision only in steps where something could need it;
// Box2D alone makes the same choice in each step, taken from a run through our layer, so
// the two sides do the same work and the ratio is what our layer adds.
std::vector<char> continuousPlan;

void PlanContinuous() {
    auto scene = std::make_unique<OurScene>();
    continuousPlan.clear();
    for (int i = 0; i < kSteps; ++i) {
        scene->world->frame(kStep);
        continuousPlan.push_back(scene->physics.continuousCollision() ? 1 : 0);
    }
}

Run RunOurs() {
    auto scene = std::make_unique<OurScene>();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) scene->world->frame(kStep);  // one fixed step each
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), scene->begins(), scene->world->time().stepCount};
}

void ThroughOurLayer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<OurScene>();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) scene->world->frame(kStep);  // one fixed step each
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        ours.record(took.count(), scene->begins());
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["begins"] = static_cast<double>(ours.begins);
    state.counters["us_per_step"] = ours.bestSeconds / kSteps * 1e6;
}

// --- Box2D alone -------------------------------------------------------------------------

class RawCounter final : public b2ContactListener {
  public:
    std::vector<long> begins = std::vector<long>(kParticles, 0);
    void BeginContact(b2Contact* contact) override {
        count(contact->GetFixtureA()->GetBody());
        count(contact->GetFixtureB()->GetBody());
    }

  private:
    void count(b2Body* body) {
        uintptr_t tag = body->GetUserData().pointer;
        if (tag != 0) ++begins[tag - 1];
    }
};

// Box2D alone sees the same simulation as our layer gives it: lengths at the physics
// world's scale, densities divided by its square (the same masses), polygons with the
// same skin in game units.
struct RawScene {
    static constexpr float kDensity = 1;
    const float k = engine::physics::PhysicsWorld::lengthScale();
    b2World world{b2Vec2(0.0f, -9.81f * k)};
    RawCounter counter;

    RawScene() {
        world.SetContactListener(&counter);
        b2BodyDef boxDef;
        b2Body* box = world.CreateBody(&boxDef);
        for (const Piece& p : kBox) {
            b2PolygonShape shape;
            shape.SetAsBox(p.half.x * k, p.half.y * k, b2Vec2(p.center.x * k, p.center.y * k), 0);
            shape.m_radius = b2_polygonRadius * k;
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.friction = 0.4f;
            fd.density = kDensity / (k * k);
            box->CreateFixture(&fd);
        }
        for (int i = 0; i < kParticles; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            engine::Vec2 at = particleAt(i);
            def.position.Set(at.x * k, at.y * k);
            def.userData.pointer = static_cast<uintptr_t>(i + 1);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = kRadius * k;
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.friction = 0.4f;
            fd.density = kDensity / (k * k);
            body->CreateFixture(&fd);
        }
    }

    long begins() const {
        long total = 0;
        for (long b : counter.begins) total += b;
        return total;
    }
};

void StepRaw(RawScene& scene) {
    for (int i = 0; i < kSteps; ++i) {
        scene.world.SetContinuousPhysics(continuousPlan[i] != 0);
        scene.world.Step(static_cast<float>(kStep), 8, 3);
    }
}

Run RunRaw() {
    auto scene = std::make_unique<RawScene>();
    auto start = std::chrono::steady_clock::now();
    StepRaw(*scene);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), scene->begins(), static_cast<uint64_t>(kSteps)};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void RawBox2D(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<RawScene>();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        StepRaw(*scene);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        raw.record(took.count(), scene->begins());
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["begins"] = static_cast<double>(raw.begins);
    state.counters["us_per_step"] = raw.bestSeconds / kSteps * 1e6;
}

BENCHMARK(RawBox2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ThroughOurLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PlanContinuous();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<double> oursTimes, rawTimes;
    Run lastOurs, lastRaw;
    for (int round = 0; round < kRounds; ++round) {
        bool oursFirst = round % 2 == 1;
        if (oursFirst) lastOurs = RunOurs();
        lastRaw = RunRaw();
        if (!oursFirst) lastOurs = RunOurs();
        if (lastOurs.steps != lastRaw.steps) {
            std::fprintf(stderr, "physics_bench: our layer made %llu steps, Box2D %llu\n",
                         static_cast<unsigned long long>(lastOurs.steps),
                         static_cast<unsigned long long>(lastRaw.steps));
            return 1;
        }
        oursTimes.push_back(lastOurs.seconds);
        rawTimes.push_back(lastRaw.seconds);
    }
    double oursMedian = Median(oursTimes), rawMedian = Median(rawTimes);
    std::vector<double> ratios;
    for (int i = 0; i < kRounds; ++i) ratios.push_back(oursTimes[i] / rawTimes[i]);
    auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf(
        "\n%d particles, %llu steps on each side, %d rounds alternating which goes first "
        "(medians)\n"
        "  Box2D alone:     %8.2f ms  %6.1f us/step  %ld begins\n"
        "  our layer:       %8.2f ms  %6.1f us/step  %ld begins\n"
        "  ratio ours/raw:  %.3f (single rounds %.3f to %.3f)\n"
        "  continuous collision in %ld of the steps on both sides\n",
        kParticles, static_cast<unsigned long long>(lastRaw.steps), kRounds, rawMedian * 1e3,
        rawMedian / kSteps * 1e6, lastRaw.begins, oursMedian * 1e3, oursMedian / kSteps * 1e6,
        lastOurs.begins, oursMedian / rawMedian, *lowest, *highest,
        static_cast<long>(std::count(continuousPlan.begin(), continuousPlan.end(), 1)));
    return 0;
}
