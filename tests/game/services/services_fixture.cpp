/*
 * Builds a world with the Global service over a set clock, an in-memory store and a recording
 * bridge, and takes it down again. The constructor wires registry, store, world, systems and host
 * in that order before it asks for Global; tests then step frames and set parameters by hand.
 */
#include "services_fixture.h"

#include "../game_fixture.h"

#include <nlohmann/json.hpp>

#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/game_setup.h"
#include "game/services/global.h"

namespace services_testing {

ServicesFixture::ServicesFixture(std::filesystem::path assets) : resources(assets, log) {
    game::registerGameComponents(registry);
    store = engine::SettingsStore::inMemory(log);
    world =
        std::make_unique<engine::World>(engine::Services{log, clock, random, resources}, registry);
    world->addSystem(&canvases);
    world->addSystem(&tweens);
    canvases.setScreenSize({750, 1334});
    world->addFrameEndHook([this] { store->commit(); });
    GameHost::Attach(world.get(), store.get(), &bridge);
    Global::GetInstance();
}

ServicesFixture::~ServicesFixture() {
    // The nodes go first, while the host and the systems are still there; the statics are reset
    // last, once no world is left to use them.
    world->clear();
    world.reset();
    game_testing::ResetGameStatics();
}

void ServicesFixture::frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(1.0 / 60.0);
}

void ServicesFixture::setParam(int id, std::string value) {
    ServerBase::Config::Global record;
    record.ID = id;
    record.value = std::move(value);
    ServerBase::Config::Conf::Global[id] = record;
}

Global& ServicesFixture::global() const {
    return *Global::GetInstance();
}

engine::Node* ServicesFixture::canvas() {
    // Built once on first use and then returned from the cached pointer.
    if (!canvas_) {
        canvas_ = world->instantiate(
            nlohmann::json::parse(R"({"name": "Canvas", "layer": 5, "components": [
              {"type": "Canvas", "referenceResolution": [750, 1334], "match": 0}]})"),
            nullptr, "test canvas");
    }
    return canvas_;
}

size_t ServicesFixture::errorLines() const {
    size_t n = 0;
    for (const auto& line : captured.lines()) n += line.level == engine::LogLevel::Error;
    return n;
}

}  // namespace services_testing
