// A shipped level played headless with its hint drawing, as --validate-levels plays it,
// against Box2D alone stepping the same bodies:
//
// 1. ours / raw: the game's whole frame while the water runs (components, physics layer,
//    contacts, the hidden renderer) per fixed step, against a bare b2World built from a
//    copy of the level's bodies taken at the moment the water is released, stepped as
//    many times with the same settings, its kinematic bodies driven along the path the
//    game's took (the bubble halves swinging open);
// 2. the same level with four times the water in every tap;
// 3. a level with many drops: 250, 1,000 and 2,000 of the game's drops poured into a
//    basin beside the level, our physics step and whole frame against Box2D alone;
// 4. the peak resident memory of `inkflow --headless --level N --script F`, in a process
//    of its own so that none of this program's memory counts.
//
// Prints Google Benchmark's table, then one block with the figures.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "box2d_copy.h"
#include "engine/input/pointer_script.h"
#include "game/level/game_manager.h"
#include "level_pour.h"
#include "level_session.h"
#include "peak_rss.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Two taps of 35 drops each over a stroke, posts and the glass; 4 x 35 still fits the
// bubble at the same drop radius (the hexagonal grid holds 151).
constexpr int kLevel = 6;
// Five seconds of game time from the release: the water falls, runs down the stroke and
// fills the glass; the level shows its result later.
constexpr uint64_t kWaterSteps = 250;
constexpr int kRuns1x = 8;
constexpr int kRuns4x = 5;
constexpr int kMemoryRuns = 3;

fs::path scratch;
fs::path self;

// One attempt at the level through the game, timed from the release of the water.
struct WaterRun {
    bool ok = false;
    std::string error;
    size_t particles = 0;
    uint64_t steps = 0;
    double seconds = 0;
    double pairs = 0, touching = 0, awake = 0;  // per step, on average
    bool stepsSkipped = false;                  // a frame ran more than one step
    int velocityIterations = 0, positionIterations = 0;
    bench::Box2dCopy copy;
    bench::KinematicPath path;
    app::LevelOutcome outcome;
    std::string script;
};

// `countBusy` walks the Box2D world after each step (outside the timed part, but it warms
// the caches the next step uses, so timed runs leave it off).
WaterRun playThroughGame(int waterScale, bool countBusy) {
    WaterRun run;
    bench::LevelSession session(INKFLOW_ASSETS_DIR, scratch / "save", waterScale);
    if (!session.enter(kLevel, run.error)) return run;
    engine::World& world = session.world();
    const b2World& box2d = session.systems().physics.box2d();
    run.velocityIterations = session.systems().physics.velocityIterations();
    run.positionIterations = session.systems().physics.positionIterations();

    std::vector<engine::input::PointerEvent> script = session.player().hintScript();
    run.script = engine::input::formatPointerScript(script);

    // Everything between two calls of this hook belongs to the game's frame; the hook's own
    // bookkeeping is left out of the time.
    bool released = false, done = false;
    uint64_t stepAtRelease = 0, lastStep = 0;
    Clock::time_point resume;
    uint64_t hook = world.addFrameEndHook([&] {
        Clock::time_point now = Clock::now();
        if (done) return;
        uint64_t step = world.time().stepCount;
        if (!released) {
            if (!GameManager::Instance || GameManager::Instance->clickCount == 0) return;
            released = true;
            run.copy = bench::Box2dCopy::of(box2d, bench::topSpeedOf);
            run.path.follow(box2d);
            run.particles = world.findAllWithTag("DynamicParticle").size();
            stepAtRelease = lastStep = step;
            resume = Clock::now();
            return;
        }
        run.seconds += std::chrono::duration<double>(now - resume).count();
        if (step != lastStep) {
            if (step - lastStep > 1) run.stepsSkipped = true;
            for (; lastStep < step; ++lastStep) run.path.record(box2d);
            if (countBusy) {
                bench::Busy busy = bench::Busy::of(box2d);
                run.pairs += static_cast<double>(busy.pairs);
                run.touching += static_cast<double>(busy.touching);
                run.awake += static_cast<double>(busy.awake);
            }
        }
        run.steps = step - stepAtRelease;
        if (run.steps >= kWaterSteps) done = true;
        resume = Clock::now();
    });
    run.outcome = session.player().play(std::move(script), true, 30);
    world.removeFrameEndHook(hook);
    if (!released) {
        run.error = "the hint drawing never released the water";
        return run;
    }
    if (run.steps == 0) {
        run.error = "the attempt ended when the water was released";
        return run;
    }
    run.pairs /= static_cast<double>(run.steps);
    run.touching /= static_cast<double>(run.steps);
    run.awake /= static_cast<double>(run.steps);
    run.ok = true;
    return run;
}

// Box2D alone from the copy, as many steps as the game ran.
struct RawRun {
    double seconds = 0;
    double pairs = 0, touching = 0, awake = 0;
};

RawRun stepRaw(const WaterRun& run, bool countBusy) {
    bench::RawSteps steps = bench::stepCopy(
        run.copy, run.path, run.steps, static_cast<float>(engine::FrameTime::kFixedStep),
        run.velocityIterations, run.positionIterations, countBusy);
    return {steps.seconds, steps.busy.pairs, steps.busy.touching, steps.busy.awake};
}

// The best run of each side, per step.
struct Figures {
    int runs = 0;
    double ours = 0, raw = 0;  // seconds per step
    WaterRun last;
    WaterRun busy;  // an untimed run that counted what the worlds were busy with
    RawRun rawBusy;
    std::string error;
    bool consistent = true;  // every run released the same world and ran as many steps

    void record(WaterRun run, const RawRun& r) {
        double o = run.seconds / static_cast<double>(run.steps);
        double w = r.seconds / static_cast<double>(run.steps);
        if (runs == 0 || o < ours) ours = o;
        if (runs == 0 || w < raw) raw = w;
        if (runs > 0 && (run.steps != last.steps || run.particles != last.particles ||
                         run.copy.bodies.size() != last.copy.bodies.size() ||
                         run.outcome.hash != last.outcome.hash)) {
            consistent = false;
        }
        ++runs;
        last = std::move(run);
    }
};
std::map<int, Figures> figures;

void LevelWater(benchmark::State& state) {
    int scale = static_cast<int>(state.range(0));
    Figures& f = figures[scale];
    for (auto _ : state) {
        WaterRun run = playThroughGame(scale, false);
        if (!run.ok) {
            f.error = run.error;
            state.SkipWithError(run.error.c_str());
            break;
        }
        RawRun raw = stepRaw(run, false);
        state.SetIterationTime(run.seconds);
        f.record(std::move(run), raw);
    }
    if (f.runs == 0) return;
    f.busy = playThroughGame(scale, true);
    f.rawBusy = stepRaw(f.busy, true);
    state.counters["steps"] = static_cast<double>(f.last.steps);
    state.counters["drops"] = static_cast<double>(f.last.particles);
    state.counters["ours_us"] = f.ours * 1e6;
    state.counters["raw_us"] = f.raw * 1e6;
    state.counters["ratio"] = f.ours / f.raw;
}

BENCHMARK(LevelWater)
    ->ArgName("water")
    ->Arg(1)
    ->Iterations(kRuns1x)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LevelWater)
    ->ArgName("water")
    ->Arg(4)
    ->Iterations(kRuns4x)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- a level with many drops -------------------------------------------------------------

// Three seconds of game time from the first step of the pour: the drops fall, cross the
// ramp and pile up in the basin.
constexpr uint64_t kPourSteps = 150;

struct PourFigures {
    // Seconds per step, one of each a round; each round runs the game, then Box2D alone.
    std::vector<double> physics, frame, raw;
    bench::PourRun last;
    bench::RawSteps rawBusy;  // an untimed run of the copy that counted what it was busy with
    std::string error;
    bool consistent = true;  // every round made as many drops and ran as many steps
};
std::map<int, PourFigures> pours;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void LevelPour(benchmark::State& state) {
    int drops = static_cast<int>(state.range(0));
    PourFigures& f = pours[drops];
    for (auto _ : state) {
        bench::PourRun run =
            bench::pourThroughGame(scratch / "pour-save", kLevel, drops, kPourSteps, false);
        if (!run.ok) {
            f.error = run.error;
            state.SkipWithError(run.error.c_str());
            break;
        }
        bench::RawSteps raw =
            bench::stepCopy(run.copy, run.path, run.steps, run.dt, run.velocityIterations,
                            run.positionIterations, false);
        double n = static_cast<double>(run.steps);
        f.physics.push_back(run.physicsSeconds / n);
        f.frame.push_back(run.frameSeconds / n);
        f.raw.push_back(raw.seconds / n);
        state.SetIterationTime(run.frameSeconds);
        if (f.physics.size() > 1 && (run.drops != f.last.drops || run.steps != f.last.steps))
            f.consistent = false;
        f.last = std::move(run);
    }
    if (f.physics.empty()) return;
    const bench::PourRun& r = f.last;
    f.rawBusy = bench::stepCopy(r.copy, r.path, r.steps, r.dt, r.velocityIterations,
                                r.positionIterations, true);
    state.counters["drops"] = static_cast<double>(r.drops);
    state.counters["physics_ms"] = median(f.physics) * 1e3;
    state.counters["frame_ms"] = median(f.frame) * 1e3;
    state.counters["raw_ms"] = median(f.raw) * 1e3;
}

BENCHMARK(LevelPour)->ArgName("drops")->Arg(250)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(LevelPour)->ArgName("drops")->Arg(1000)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(LevelPour)->ArgName("drops")->Arg(2000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

void printPours() {
    if (pours.empty()) return;
    std::printf(
        "\n=== level_bench: a pour of the game's drops (WaterFill, 250 a bubble) into a basin "
        "beside level %d, %llu steps from the first ===\n",
        kLevel, static_cast<unsigned long long>(kPourSteps));
    for (auto& [drops, f] : pours) {
        if (f.physics.empty()) {
            std::printf("%d drops: FAILED: %s\n", drops, f.error.c_str());
            continue;
        }
        const bench::PourRun& r = f.last;
        std::printf(
            "%d drops: %zu made, %zu bodies, %d / %d iterations, step %.3f s, Box2D continuous "
            "collision in %.0f%% of the steps, median of %zu rounds%s\n",
            drops, r.drops, r.copy.bodies.size(), r.velocityIterations, r.positionIterations,
            static_cast<double>(r.dt), 100 * r.path.continuousShare(), f.physics.size(),
            f.consistent ? "" : " (ROUNDS DIFFERED)");
        std::printf(
            "  per step, Box2D contacts / touching / awake bodies (raw copy): %.0f / %.0f "
            "/ %.0f\n",
            f.rawBusy.busy.pairs, f.rawBusy.busy.touching, f.rawBusy.busy.awake);
        std::printf(
            "  ours: physics step %8.3f ms   whole frame %8.3f ms   raw Box2D %8.3f ms   "
            "frame / raw = %.3f\n",
            median(f.physics) * 1e3, median(f.frame) * 1e3, median(f.raw) * 1e3,
            median(f.frame) / median(f.raw));
    }
    auto grown = [](int from, int to, auto pick) {
        return median(pick(pours[to])) / median(pick(pours[from]));
    };
    auto physics = [](const PourFigures& f) { return f.physics; };
    auto frame = [](const PourFigures& f) { return f.frame; };
    auto raw = [](const PourFigures& f) { return f.raw; };
    auto have = [](int n) { return pours.count(n) && !pours[n].physics.empty(); };
    if (have(250) && have(1000)) {
        std::printf(
            "growth 250 -> 1000 drops: physics step %.2fx   whole frame %.2fx   raw Box2D "
            "%.2fx   (target <= 5x)\n",
            grown(250, 1000, physics), grown(250, 1000, frame), grown(250, 1000, raw));
    }
    if (have(1000) && have(2000)) {
        std::printf(
            "growth 1000 -> 2000 drops: physics step %.2fx   whole frame %.2fx   raw Box2D "
            "%.2fx\n",
            grown(1000, 2000, physics), grown(1000, 2000, frame), grown(1000, 2000, raw));
    }
    if (have(1000)) {
        std::printf("physics step at 1000 drops: %.3f ms (target <= 8 ms)\n",
                    median(pours[1000].physics) * 1e3);
    }
}

// --- memory of a real run ----------------------------------------------------------------

struct Memory {
    bool ok = false;
    std::string error;
    long kilobytes = 0;
    bool won = false;
};

Memory peakMemory(const std::string& script) {
    Memory m;
    fs::path scriptFile = scratch / "hint.script";
    std::ofstream(scriptFile) << script;
    for (int i = 0; i < kMemoryRuns; ++i) {
        fs::path save = scratch / "memory-save";
        std::error_code ec;
        fs::remove_all(save, ec);
        fs::create_directories(save, ec);
        bench::PeakRss rss = bench::measurePeakRss(
            self,
            {INKFLOW_EXECUTABLE, "--headless", "--level", std::to_string(kLevel), "--script",
             scriptFile.string(), "--save", (save / "save.db").string(), "--seed", "42"},
            scratch);
        if (!rss.ok || rss.exitStatus != 0) {
            m.error = rss.ok ? INKFLOW_EXECUTABLE " exited with status " +
                                   std::to_string(rss.exitStatus) + ": " + rss.output
                             : rss.error;
            return m;
        }
        m.kilobytes = std::max(m.kilobytes, rss.kilobytes);
        m.won = rss.output.find("\"won\":true") != std::string::npos;
    }
    m.ok = true;
    return m;
}

// --- the figures -------------------------------------------------------------------------

void printFigures(const Memory& memory) {
    std::printf("\n=== level_bench: level %d played headless with its hint drawing ===\n", kLevel);
    std::printf("cores (hardware_concurrency): %u\n", std::thread::hardware_concurrency());
    for (auto& [scale, f] : figures) {
        if (f.runs == 0) {
            std::printf("%dx water: FAILED: %s\n", scale, f.error.c_str());
            continue;
        }
        const WaterRun& r = f.last;
        std::printf(
            "%dx water: %zu drops, %zu bodies (%zu dynamic, %zu kinematic), %zu fixtures, "
            "%llu steps from the release, best of %d%s%s\n",
            scale, r.particles, r.copy.bodies.size(), r.copy.count(b2_dynamicBody),
            r.copy.count(b2_kinematicBody), r.copy.fixtureCount(),
            static_cast<unsigned long long>(r.steps), f.runs,
            f.consistent ? "" : " (RUNS DIFFERED)",
            r.stepsSkipped ? " (A FRAME RAN TWO STEPS)" : "");
        std::printf(
            "  the attempt: %s, %d of %d drops counted, ended by \"%s\" after %llu steps; "
            "Box2D continuous collision in %.0f%% of the steps timed\n",
            r.outcome.won ? "won" : "NOT WON", r.outcome.counted, r.outcome.goal,
            r.outcome.end.c_str(), static_cast<unsigned long long>(r.outcome.steps),
            100 * r.path.continuousShare());
        std::printf(
            "  per step, Box2D contacts / touching / awake bodies: ours %.0f / %.0f / %.0f, "
            "raw %.0f / %.0f / %.0f\n",
            f.busy.pairs, f.busy.touching, f.busy.awake, f.rawBusy.pairs, f.rawBusy.touching,
            f.rawBusy.awake);
        std::printf("  ours %8.1f us/step   raw Box2D %8.1f us/step   ratio = ours / raw = %.3f\n",
                    f.ours * 1e6, f.raw * 1e6, f.ours / f.raw);
    }
    if (figures.count(1) && figures.count(4) && figures[1].runs && figures[4].runs) {
        std::printf("growth 4x / 1x water: ours %.2fx   raw Box2D %.2fx   (target <= 4.5x)\n",
                    figures[4].ours / figures[1].ours, figures[4].raw / figures[1].raw);
    }
    if (figures.count(1) && figures[1].runs) {
        std::printf("ratio at 1x: %.3f (target <= 1.15)\n", figures[1].ours / figures[1].raw);
    }
    if (memory.ok) {
        std::printf(
            "peak resident memory of `inkflow --headless --level %d --script hint`: %.1f MiB "
            "(%ld kB ru_maxrss, worst of %d runs%s; target < 64 MB)\n",
            kLevel, static_cast<double>(memory.kilobytes) / 1024.0, memory.kilobytes, kMemoryRuns,
            memory.won ? ", level won" : ", LEVEL NOT WON");
    } else {
        std::printf("peak resident memory: FAILED: %s\n", memory.error.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (auto status = bench::runPeakRssLauncher(argc, argv)) return *status;

    std::error_code ec;
    self = fs::read_symlink("/proc/self/exe", ec);
    std::string pattern = (fs::temp_directory_path() / "inkflow-level-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "level_bench: cannot make a scratch folder %s\n", pattern.c_str());
        return 1;
    }
    scratch = pattern;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Memory memory;
    if (figures.count(1) && figures[1].runs) {
        memory = peakMemory(figures[1].last.script);
    } else {
        memory.error = "no script: the 1x run did not play";
    }
    printFigures(memory);
    printPours();
    fs::remove_all(scratch, ec);
    bool failed = !memory.ok;
    for (auto& [scale, f] : figures) failed = failed || f.runs == 0;
    for (auto& [drops, f] : pours) failed = failed || f.physics.empty();
    return failed ? 1 : 0;
}
