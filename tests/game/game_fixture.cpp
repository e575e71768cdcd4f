/*
 * Runs the game for tests over an in-memory or file store that survives simulated restarts.
 * startProcess() tears down the old world, builds a new one, attaches it to GameHost and loads the
 * main menu; endProcess() clears the world, commits the store and resets the statics.
 */
#include "game_fixture.h"

#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/game_setup.h"
#include "game/services/global.h"

namespace game_testing {

void ResetGameStatics() {
    GameHost::Reset();
    PlayerSystem::ResetState();
    ServerBase::Config::Conf::Reset();
    Global::ResetSpritePackers();
}

GameFixture::GameFixture(std::filesystem::path file) : saveFile(std::move(file)) {
    game::registerGameComponents(registry);
    reopenStore();
}

GameFixture::~GameFixture() {
    endProcess();
}

void GameFixture::reopenStore() {
    if (store) store->commit();
    store.reset();
    store = saveFile.empty() ? engine::SettingsStore::inMemory(log)
                             : engine::SettingsStore::openFile(saveFile, log, clock);
    // A running world's host still holds the destroyed store, so it is attached again to the new
    // one.
    if (world) GameHost::Attach(world.get(), store.get(), &bridge);
}

void GameFixture::endProcess() {
    if (world) world->clear();
    world.reset();
    if (store) store->commit();
    ResetGameStatics();
}

void GameFixture::startProcess() {
    endProcess();
    world =
        std::make_unique<engine::World>(engine::Services{log, clock, random, resources}, registry);
    // The hook reads the store member when it runs, so it follows a store replaced by
    // reopenStore().
    world->addFrameEndHook([this] { store->commit(); });
    GameHost::Attach(world.get(), store.get(), &bridge);
    bridge.clear();
    // As the game does: the tables are checked before the world runs.
    ServerBase::Config::Conf::InitConfSettings(resources);
    world->loadSceneNow("MainMenu");
    frames(1);
}

void GameFixture::frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(1.0 / 60.0);
}

}  // namespace game_testing
