/*
 * Holds the process-wide pointers through which static game code reaches the running engine.
 * Attach fills them, the accessors check them on each use, and Reset empties them again. The
 * objects are borrowed and never deleted here, so they must outlive their use.
 */
#include "game/core/game_host.h"

#include <stdexcept>

#include "engine/core/world.h"
#include "engine/platform/log.h"

engine::World* GameHost::world_ = nullptr;
engine::SettingsStore* GameHost::store_ = nullptr;
engine::NativeBridge* GameHost::bridge_ = nullptr;
std::optional<Define::Language> GameHost::languageOverride_;

void GameHost::Attach(engine::World* world, engine::SettingsStore* store,
                      engine::NativeBridge* bridge) {
    world_ = world;
    store_ = store;
    bridge_ = bridge;
}

// Also drops the language override, which Attach on its own leaves alone.
void GameHost::Reset() {
    Attach(nullptr, nullptr, nullptr);
    languageOverride_.reset();
}

void GameHost::SetLanguageOverride(std::optional<Define::Language> language) {
    languageOverride_ = language;
}

std::optional<Define::Language> GameHost::LanguageOverride() {
    return languageOverride_;
}

bool GameHost::Attached() {
    return world_ && store_ && bridge_;
}

// Using the game before the app wired it is a programming error, not a data problem.
engine::World& GameHost::World() {
    if (!world_) throw std::logic_error("GameHost: no world attached");
    return *world_;
}

engine::SettingsStore& GameHost::Store() {
    if (!store_) throw std::logic_error("GameHost: no save store attached");
    return *store_;
}

engine::NativeBridge& GameHost::Bridge() {
    if (!bridge_) throw std::logic_error("GameHost: no native bridge attached");
    return *bridge_;
}

// Goes through World, so it throws std::logic_error when no world is attached.
const engine::Clock& GameHost::Clock() {
    return World().clock();
}

engine::Logger& GameHost::Log() {
    if (world_) return world_->log();
    // Built on the first call that finds no world, then reused for the rest of the process.
    static engine::Logger fallback;
    return fallback;
}
