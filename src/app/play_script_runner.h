#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "engine/input/pointer.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace app {

class EngineSystems;

// How a scripted session ended.
struct PlayRunOutcome {
    bool ok = true;
    bool stopped = false;  // by a signal
    std::string error;     // "line N: ..." or "stopped"; empty when ok
    int line = 0;          // of the last command run
    double seconds = 0;    // game time from the main menu on
};

// Plays a session as a player's run goes: from the main menu, through the real scenes and
// panels, with every touch given as pointer input in screen pixels and fed through the
// input system like a finger's, so that what the script reaches a player reaches too.
class PlayScriptRunner {
  public:
    PlayScriptRunner(engine::World& world, EngineSystems& systems)
        : world_(world), systems_(systems) {}

    PlayRunOutcome run(const std::vector<PlayCommand>& commands);
    // The state a run leaves, as one JSON line: call before the world is cleared.
    std::string jsonLine(const PlayRunOutcome& outcome) const;

  private:
    // An empty text when the command did what it says, else why not.
    std::string perform(const PlayCommand& command);
    std::string waitUntil(const PlayCommand& command);
    std::string pressAt(const engine::Node& node, const std::string& path);
    std::string drawHint();

    void frame();
    bool stop() const;
    // Runs frames until the input system has applied every event given.
    void feed(std::vector<engine::input::PointerEvent> events);
    void tap(engine::Vec2 screen);

    bool sceneSettled() const;
    bool isLevelScene() const;
    bool panelOpen(const std::string& name) const;
    // What the game shows now, for the message of a wait that ran out.
    std::string describe(const PlayCommand& command) const;

    engine::World& world_;
    EngineSystems& systems_;
    uint64_t loadsSeen_ = 0;
    int framesSinceLoad_ = 0;
    double start_ = 0;
};

}  // namespace app
