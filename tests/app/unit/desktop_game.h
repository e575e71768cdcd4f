#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/desktop_bridge.h"
#include "app/engine_systems.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/resources/resources.h"
#include "engine/store/settings_store.h"
#include "temp_dir.h"

namespace app_testing {

// The game as the desktop runs it, over the shipped assets with a set clock: the desktop
// bridge in a chosen advert mode, the engine systems for a chosen presentation (offscreen
// draws real pictures without a display), an in-memory save and analytics in a scratch
// folder. The main menu's start-up has run when the constructor returns.
class DesktopGame {
  public:
    explicit DesktopGame(app::AdvertMode mode,
                         app::Presentation how = app::Presentation::Offscreen);
    ~DesktopGame();

    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // A press and release at the middle of an interface node, as a player's click.
    bool click(const std::string& path);
    engine::Node* find(const std::string& path) const { return world.find(path); }
    std::vector<std::string> analyticsLines() const;

    testing_support::TempDir dir;
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::ManualClock clock{engine::DateTime::fromParts(2026, 6, 1, 9, 0, 0)};
    engine::Random random{99};
    engine::Resources resources;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::SettingsStore> store;
    app::DesktopBridge bridge;
    engine::World world;
    std::unique_ptr<app::EngineSystems> systems;
};

}  // namespace app_testing
