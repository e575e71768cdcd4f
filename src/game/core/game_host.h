#pragma once

#include <optional>

#include "game/config/define.h"

namespace engine {
class Clock;
class Logger;
class World;
class SettingsStore;
class NativeBridge;
}  // namespace engine

// What the game's static services stand on: the running world (for creating their
// objects on first use), the save store and the bridge to the platform's native part.
// Set once by the app (or a test) before the first scene starts.
class GameHost {
  public:
    GameHost() = delete;

    static void Attach(engine::World* world, engine::SettingsStore* store,
                       engine::NativeBridge* bridge);
    static void Reset();

    static engine::World& World();
    static engine::SettingsStore& Store();
    static engine::NativeBridge& Bridge();
    static bool Attached();
    // The world's clock and log.
    static const engine::Clock& Clock();
    // The world's log, or one to stderr when no world is attached.
    static engine::Logger& Log();
    // A display language chosen for this run (the command line), over the build's own.
    static void SetLanguageOverride(std::optional<Define::Language> language);
    static std::optional<Define::Language> LanguageOverride();

  private:
    static engine::World* world_;
    static engine::SettingsStore* store_;
    static engine::NativeBridge* bridge_;
    static std::optional<Define::Language> languageOverride_;
};
