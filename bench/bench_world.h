#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/resources/resources.h"

// What a benchmark's scene stands on: a world over the shipped assets, a manual clock, a
// seeded random source and a log kept to itself (a benchmark prints only its figures).
struct BenchWorld {
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::ManualClock clock;
    engine::Random random{42};
    engine::Resources resources{INKFLOW_ASSETS_DIR, log};
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::World> world =
        std::make_unique<engine::World>(engine::Services{log, clock, random, resources}, registry);
};
