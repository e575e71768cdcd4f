/*
 * Builds the whole game inside a test process, steps it in frames of a sixtieth of a second and
 * feeds it pointer input. The constructor registers the component types before the world is built,
 * then creates the engine systems, attaches the bridge and loads the menu. Some game state lives
 * in statics that outlast an instance, so the destructor resets it.
 */
#include "desktop_game.h"

#include <fstream>

#include "app/advert_sandbox.h"
#include "engine/ui/canvas_system.h"
#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/game_setup.h"
#include "game/services/global.h"

namespace app_testing {
namespace {

engine::ComponentRegistry& withGameComponents(engine::ComponentRegistry& registry) {
    game::registerGameComponents(registry);
    registry.add<app::AdvertSandbox>("AdvertSandbox");
    return registry;
}

}  // namespace

DesktopGame::DesktopGame(app::AdvertMode mode, app::Presentation how)
    : resources(INKFLOW_ASSETS_DIR, log),
      store(engine::SettingsStore::inMemory(log)),
      bridge(dir.path() / "analytics.jsonl", clock, log,
             {.adverts = mode, .advertSeconds = 5, .hasView = how != app::Presentation::Hidden}),
      world(engine::Services{log, clock, random, resources}, withGameComponents(registry)) {
    systems = app::EngineSystems::create(world, how, resources, log);
    GameHost::Attach(&world, store.get(), &bridge);
    bridge.attach(&world);
    world.loadSceneNow("MainMenu");
    frames(3);
}

// The world is cleared while the systems and the bridge still exist, and the bridge lets go of it
// afterwards. The static resets keep one test's player, config and sprite packers out of the next.
DesktopGame::~DesktopGame() {
    world.clear();
    systems.reset();
    bridge.attach(nullptr);
    GameHost::Reset();
    PlayerSystem::ResetState();
    ServerBase::Config::Conf::Reset();
    Global::ResetSpritePackers();
}

void DesktopGame::frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0 / 60.0);
}

// Down and up get a frame each, so the game sees the press before its release. True means the
// events were sent, not that a node reacted.
bool DesktopGame::click(const std::string& path) {
    engine::Node* node = world.find(path);
    if (!node || !systems) return false;
    auto rect = systems->canvases.screenRectOf(*node);
    if (!rect) return false;
    engine::Vec2 middle{rect->x + rect->width / 2, rect->y + rect->height / 2};
    systems->input.push(engine::input::PointerAction::Down, middle);
    frames(1);
    systems->input.push(engine::input::PointerAction::Up, middle);
    frames(1);
    return true;
}

std::vector<std::string> DesktopGame::analyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream in(dir.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace app_testing
