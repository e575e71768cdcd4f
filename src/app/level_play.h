#pragma once

#include <cstdint>
#include <functional>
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
    // "result", "failed", "timeout" or "stopped" (by a signal); with `endEarly`, also
    // whatever name it gave.
    std::string end;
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
    // The same drawings as world points, one list per stroke.
    std::vector<std::vector<engine::Vec2>> hintStrokes() const;
    // What happens after a win. Stop: the attempt ends as the result opens. Look: the
    // result panels are left as they open, settled for a picture. Play: on through the
    // result as a player would, asking for the three-star and double-coins videos
    // (whether they pay is the advert mode's answer), else going on as earned.
    enum class ResultPass { Stop, Look, Play };
    ResultPass resultPass = ResultPass::Stop;
    // Asked after every frame that the level itself did not end: a name ends the attempt
    // there (as its `end`), nullptr plays on. Checks that judge many attempts end them as
    // soon as the outcome is known instead of waiting for the result or the time limit.
    std::function<const char*()> endEarly;
    // Physics steps every 0.02 s and frames every 1/60 s, so where a level starts within
    // the steps depends on every frame before it, and a close attempt can go either way
    // by that alone. With this set, each level entered starts at the same point of the
    // steps, so an attempt plays the same whatever was played before it; its scripted
    // events fall in the same frames too.
    bool alignStart = false;
    engine::World& world() const { return world_; }
    // Game time at which the level entered last started.
    double levelStart() const { return levelStart_; }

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

// Pointer input that draws each stroke, in order: down at its first point, through the
// others at the hint's steady speed, up at its last, with a pause between two strokes.
// Times start at 0.1 s; positions are world units.
std::vector<engine::input::PointerEvent> strokeScript(
    const std::vector<std::vector<engine::Vec2>>& strokes);

// A hash of every body's position and rotation, in tree order: equal runs give equal hashes.
std::string bodyHash(const engine::World& world);

}  // namespace app
