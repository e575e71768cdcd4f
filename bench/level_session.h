#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/desktop_bridge.h"
#include "app/engine_systems.h"
#include "app/level_play.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/resources/resources.h"
#include "engine/store/settings_store.h"

namespace bench {

// One headless launch of the game, wired as `inkflow --headless` wires it (hidden
// presentation, save file, desktop bridge, every game component), with a level player on
// top. The game keeps its services in statics, so only one session may live at a time;
// the destructor puts them back as a fresh launch finds them.
class LevelSession {
  public:
    // `waterScale` multiplies every tap's WaterFill count (1 = the level as shipped).
    LevelSession(const std::filesystem::path& assets, const std::filesystem::path& saveDir,
                 int waterScale);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // False (with `error`) when the game data or the level cannot be started.
    bool enter(int level, std::string& error);

    engine::World& world() { return *world_; }
    app::EngineSystems& systems() { return *systems_; }
    app::LevelPlayer& player() { return *player_; }
    const engine::CapturedLog& log() const { return captured_; }

  private:
    engine::CapturedLog captured_;
    engine::Logger log_{captured_.sink()};
    engine::SystemClock clock_;
    engine::Random random_{42};
    engine::Resources resources_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<app::DesktopBridge> bridge_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<app::EngineSystems> systems_;
    std::unique_ptr<app::LevelPlayer> player_;
    bool configured_ = false;
};

}  // namespace bench
