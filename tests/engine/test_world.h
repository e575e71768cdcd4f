/*
 * Gives a test a fresh world and steps it frame by frame. The members stand in dependency order:
 * the logger needs the captured sink, and the resources need the folder and the logger. The world
 * comes last, so it is destroyed before the services it was given.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/resources/resources.h"
#include "temp_dir.h"

namespace testing_support {

// A world over a scratch assets folder, a manual clock and a captured log.
struct TestWorld {
    TempDir assets;
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::ManualClock clock;
    engine::Random random{42};
    engine::Resources resources{assets.path(), log};
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::World> world;

    TestWorld() { reset(); }
    void reset() {
        // The old world is torn down before the new one is built, so the two never run side by
        // side.
        world.reset();
        world = std::make_unique<engine::World>(engine::Services{log, clock, random, resources},
                                                registry);
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world->frame(dt);
    }
};

}  // namespace testing_support
