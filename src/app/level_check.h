#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/level_play.h"
#include "engine/core/math.h"

namespace engine {
class World;
namespace physics {
class PhysicsWorld;
}
}  // namespace engine

namespace app {

class EngineSystems;

// When nothing in a level can change the glass's count any more. Water moves only under
// gravity and the pushes of other bodies, and the glass counts only water that moves into
// it, so once every body that could move is still, the count stays as it is until input
// or code moves something again. The rule waits for the last input and for the times
// below, so a body caught at the top of a bounce is not taken for one at rest.
struct SettleRule {
    // Every dynamic body (water, strokes, the glass, crates) at rest, every kinematic one
    // still and no tween running, all together for this long...
    double restSeconds = 0.5;
    // ...and the glass's count unchanged for this long.
    double quietSeconds = 1.0;
    // At rest: asleep in the simulation, or slower than these.
    float restSpeed = 0.05f;  // world units per second
    float restTurn = 0.05f;   // radians per second
    // Bodies this far below the bottom of the camera's view have fallen out of the world:
    // levels keep everything on screen, so nothing down there can send them back.
    float outMargin = 1.0f;
};

// Watches one attempt, frame by frame, for the rule above.
class SettleWatch {
  public:
    explicit SettleWatch(const engine::World& world, SettleRule rule = {});
    // Once after every frame. True from the first frame at which the scripted input has
    // all been played and the rule holds.
    bool settled();

  private:
    bool allStill() const;

    const engine::World& world_;
    SettleRule rule_;
    float outY_ = -1e9f;
    double stillSince_ = -1;
    double countSince_ = -1;
    int count_ = -1;
};

// A short stroke that should win nothing: 0.6 units long and level, 0.3 in from the side
// of the level's area, in the bottom corner farther from the nearest tap or glass, at the
// lowest height from y = -4.4 up (in steps of 0.2) where it touches nothing already there.
std::vector<engine::Vec2> awayStroke(const engine::World& world);

// What went wrong with one level; empty `problems` means it passed.
struct LevelCheck {
    int level = 0;
    LevelOutcome hint;
    std::vector<std::string> problems;
};
// "level 7: won by the hint of level 2; won by a tap" or "level 7: ok, ...".
std::string describe(const LevelCheck& check);
// "the hint of level 2", "the hints of levels 2, 12 and 22".
std::string hintsOf(const std::vector<int>& levels);

struct CheckOptions {
    std::optional<int> only;
    // Run every attempt to the level's own end and report each one that the settle rule
    // would have called before a win: for checking the rule against the levels.
    bool fullRuns = false;
};

// The simulation keeps traces of every scene it has held (the order in which it finds
// touching pairs follows its reuse of freed slots), and those traces can tip a close
// attempt. Each level entered between beforeEnter and afterEnter gets a simulation of
// its own, in the place of the engine's in the frame's order; the engine's comes back
// when this goes.
class FreshPhysics {
  public:
    FreshPhysics(engine::World& world, EngineSystems& systems);
    ~FreshPhysics();
    FreshPhysics(const FreshPhysics&) = delete;
    FreshPhysics& operator=(const FreshPhysics&) = delete;
    void beforeEnter();
    // The last level's simulation goes once its scene has.
    void afterEnter();

  private:
    void swapIn(engine::physics::PhysicsWorld* physics);
    engine::World& world_;
    EngineSystems& systems_;
    std::unique_ptr<engine::physics::PhysicsWorld> current_, retired_;
};

// One attempt from a fresh load of the level. With `early`, it ends at the goal ("won")
// or when settled ("settled"). `goalAt` and `settledAt` (game seconds from the level's
// start, -1 for never) are seen either way.
struct Attempt {
    LevelOutcome outcome;
    double goalAt = -1;
    double settledAt = -1;
    std::string error;  // the level did not start
};
Attempt attemptLevel(LevelPlayer& player, int level,
                     const std::vector<engine::input::PointerEvent>& script, bool worldUnits,
                     bool early, FreshPhysics* fresh = nullptr);

// The whole check, one line per level on `out`, then a summary. 0 when every level
// passed, 1 otherwise.
int checkLevels(engine::World& world, EngineSystems& systems, const CheckOptions& options,
                std::ostream& out);

}  // namespace app
