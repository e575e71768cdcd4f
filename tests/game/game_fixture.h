#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/random.h"
#include "engine/resources/resources.h"
#include "engine/store/settings_store.h"

namespace game_testing {

// The game's static state back to what a fresh process starts with: the host, the
// player state, the tables and the atlas registry. Every fixture ends with it.
void ResetGameStatics();

// The game over the shipped assets with a set clock, a recording native side and a save
// store that outlives "processes": each startProcess() forgets all in-memory state, as
// a fresh launch would, and keeps the store.
class GameFixture {
  public:
    explicit GameFixture(std::filesystem::path saveFile = {});
    ~GameFixture();

    // A new process: statics back to their launch values, a new world, the main menu
    // loaded and its first frame run.
    void startProcess();
    void endProcess();
    void frames(int n);
    // Closes and reopens the save store (only meaningful for a file store).
    void reopenStore();

    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::ManualClock clock{engine::DateTime::fromParts(2026, 6, 1, 9, 0, 0)};
    engine::Random random{1234};
    engine::Resources resources{INKFLOW_ASSETS_DIR, log};
    engine::RecordingBridge bridge;
    engine::ComponentRegistry registry;
    std::filesystem::path saveFile;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;

    std::vector<std::string> analytics() const { return bridge.textsOf("setAnalytics"); }
};

}  // namespace game_testing
