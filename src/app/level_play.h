#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/pointer.h"

namespace engine {
class World;
}

namespace app {

class EngineSystems;

// How one attempt at a level ended, as the headless player reports it.
struct LevelOutcome {
    int level = 0;
    bool won = false;
    int stars = 0;
    int counted = 0;
    int goal = 0;
    double inkLeft = 0;
    std::string end;  // "result", "failed", "timeout" or "stopped" (by a signal)
    uint64_t steps = 0;
    double seconds = 0;
    std::string hash;  // of the final body transforms
    // After the result has been gone through: coins gained by the attempt, the level's
    // stored stars and the highest open level.
    int coinsEarned = 0;
    int starsStored = 0;
    int maxLevel = 0;
};

std::string toJsonLine(const LevelOutcome& outcome);

// Plays levels in a running world: the main menu's start-up first (services, tables,
// stored progress), then the level scene, then scripted pointer input until the level
// shows its result, starts its failure reload, or runs out of time.
class LevelPlayer {
  public:
    LevelPlayer(engine::World& world, EngineSystems& systems) : world_(world), systems_(systems) {}

    // False (with `error` set) when the level is not in the tables, its row cannot be
    // played, or its scene is missing, unreadable, empty or has entries the builder refused.
    bool enter(int level, std::string& error);
    LevelOutcome play(std::vector<engine::input::PointerEvent> script, bool worldUnits,
                      double maxSeconds);
    // The level's hint drawings as a script: one stroke per drawing, in scene order.
    std::vector<engine::input::PointerEvent> hintScript() const;
    // What happens after a win. Stop: the attempt ends as the result opens. Look: the
    // result panels are left as they open, settled for a picture. Play: on through the
    // result as a player would, asking for the three-star and double-coins videos
    // (whether they pay is the advert mode's answer), else going on as earned.
    enum class ResultPass { Stop, Look, Play };
    ResultPass resultPass = ResultPass::Stop;

  private:
    void frame();
    void runFor(double seconds);
    void throughResult();

    engine::World& world_;
    EngineSystems& systems_;
    int level_ = 0;
    bool startedUp_ = false;
    double levelStart_ = 0;
    uint64_t stepsAtStart_ = 0;
    uint64_t loadsAtStart_ = 0;
    int coinsAtStart_ = 0;
};

// A hash of every body's position and rotation, in tree order: equal runs give equal hashes.
std::string bodyHash(const engine::World& world);

}  // namespace app
