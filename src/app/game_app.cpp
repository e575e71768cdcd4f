#include "app/game_app.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/save_location.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/resources/resources.h"
#include "engine/store/settings_store.h"
#include "game/game_setup.h"

namespace app {
namespace {

// Set from the signal handler; the loop ends at the next frame and the store is saved.
volatile std::sig_atomic_t stopRequested = 0;

void onStopSignal(int) {
    stopRequested = 1;
}

constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace

int runGame(const Options& options) {
    engine::Logger log;
    engine::SystemClock clock;
    uint64_t seed = options.seed.value_or(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random random(seed);
    engine::Resources resources(options.assetsDir.value_or(INKFLOW_ASSETS_DIR), log);

    std::filesystem::path savePath =
        options.savePath ? std::filesystem::path(*options.savePath) : defaultSavePath();
    auto store = engine::SettingsStore::openFile(savePath, log, clock);

    engine::ComponentRegistry registry;
    game::registerGameComponents(registry);

    engine::World world(engine::Services{log, clock, random, resources}, registry);
    world.addFrameEndHook([&store] { store->commit(); });

    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    if (!world.loadSceneNow("MainMenu")) {
        log.error("cannot start: the main menu scene did not load");
        return 1;
    }

    bool paced = !options.headless;
    if (paced) {
        std::cout << "inkflow: the game window is not available yet; running without one "
                     "(Ctrl-C to quit)."
                  << std::endl;
    }

    // Headless runs advance a fixed 1/60 s per frame as fast as they can, so a run
    // gives the same result on a fast machine and a slow one.
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; !stopRequested; ++frame) {
        if (options.frames && frame >= *options.frames) break;
        double delta = kFrameSeconds;
        if (paced) {
            auto next = last + std::chrono::duration<double>(kFrameSeconds);
            std::this_thread::sleep_until(next);
            auto now = std::chrono::steady_clock::now();
            delta = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        world.frame(delta);
    }

    world.clear();
    store->commit();
    return 0;
}

}  // namespace app
