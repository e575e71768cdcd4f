/*
 * Launches the game once for a measurement and takes it down again. Unreadable settings or missing
 * systems do not stop the constructor; enter reports them as an error. Call enter first, since
 * systems and player have nothing to refer to when the systems could not be made.
 */
#include "level_session.h"

#include <system_error>

#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/game_setup.h"
#include "game/level/water_fill.h"
#include "game/services/global.h"

namespace bench {
namespace {

// The shipped taps with `scale` times their water: same radius and bubble, so the grid
// only grows into the room the bubble has.
class ScaledWaterFill final : public WaterFill {
  public:
    explicit ScaledWaterFill(int scale) : scale_(scale) {}

  protected:
    void onCreate() override {
        // Raised before the base class runs, so it creates with the larger count: 50 at scale 4
        // becomes 200.
        count *= scale_;
        WaterFill::onCreate();
    }

  private:
    int scale_;
};

}  // namespace

LevelSession::LevelSession(const std::filesystem::path& assets,
                           const std::filesystem::path& saveDir, int waterScale)
    : resources_(assets, log_) {
    std::error_code ec;
    // Empties the folder so that no earlier save is picked up; everything in saveDir is lost, so
    // it needs a folder of its own.
    std::filesystem::remove_all(saveDir, ec);
    std::filesystem::create_directories(saveDir, ec);

    game::registerGameComponents(registry_);
    if (waterScale != 1) {
        registry_.add("WaterFill",
                      [waterScale] { return std::make_unique<ScaledWaterFill>(waterScale); });
    }
    configured_ = ServerBase::Config::Conf::InitConfSettings(resources_);
    store_ = engine::SettingsStore::openFile(saveDir / "save.db", log_, clock_);
    bridge_ = std::make_unique<app::DesktopBridge>(saveDir / "analytics.jsonl", clock_, log_);
    world_ = std::make_unique<engine::World>(engine::Services{log_, clock_, random_, resources_},
                                             registry_);
    world_->addFrameEndHook([this] { store_->commit(); });
    systems_ = app::EngineSystems::create(*world_, app::Presentation::Hidden, resources_, log_);
    GameHost::Attach(world_.get(), store_.get(), bridge_.get());
    if (systems_) player_ = std::make_unique<app::LevelPlayer>(*world_, *systems_);
}

// The player goes first because it was built on the world and the systems. The store is committed
// after the world is cleared, to catch writes made while clearing, and the game's statics are
// reset once the world is gone.
LevelSession::~LevelSession() {
    player_.reset();
    world_->clear();
    store_->commit();
    systems_.reset();
    world_.reset();
    GameHost::Reset();
    PlayerSystem::ResetState();
    ServerBase::Config::Conf::Reset();
    Global::ResetSpritePackers();
}

bool LevelSession::enter(int level, std::string& error) {
    if (!configured_) {
        error = "cannot read the game data: " + ServerBase::Config::Conf::LastError();
        return false;
    }
    if (!systems_) {
        error = "no drawing surface could be made";
        return false;
    }
    return player_->enter(level, error);
}

}  // namespace bench
