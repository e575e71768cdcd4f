#include "app/level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "app/engine_systems.h"
#include "app/stop_signal.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_system.h"
#include "game/config/conf.h"
#include "game/core/player_system.h"
#include "game/level/level_probe.h"

namespace app {
namespace {

// Each attempt's bound when nothing else ends it, as --validate-levels gives a hint.
constexpr double kAttemptSeconds = 30;
// The one level a player may win without drawing: the first, which teaches the glass.
constexpr int kLevelWonWithoutStroke = 1;

// Every attempt starts as the same player would: with energy to spare (the level's own
// failure reload needs a point, and a check plays far more attempts than the five a
// player has), no failures counted (they bring the hint finger and the double-ink offer,
// which moves the double-ink button and so what a stroke starting there draws), and the
// same random numbers.
void freshPlayer(engine::World& world) {
    PlayerSystem::Energy = std::max(PlayerSystem::Energy, 99);
    PlayerSystem::IsShowDoubleInkTip = false;
    PlayerSystem::ShowTipFailTimes = 0;
    PlayerSystem::FailTimes = 0;
    PlayerSystem::FailTimesWatchVideo = 0;
    PlayerSystem::PassLevelTimes = 0;
    PlayerSystem::IsDoubleInk = false;
    PlayerSystem::IsClickDoubleInkButton = false;
    PlayerSystem::CollisionObstacleTime = 0;
    world.random().reseed(1);
}

std::vector<engine::input::PointerEvent> tapScript() {
    using engine::input::PointerAction;
    // The middle of the 750 x 1334 layout, in its pixels.
    engine::Vec2 middle{375, 667};
    return {{0.1, PointerAction::Down, middle}, {0.2, PointerAction::Up, middle}};
}

}  // namespace

FreshPhysics::FreshPhysics(engine::World& world, EngineSystems& systems)
    : world_(world), systems_(systems) {}

FreshPhysics::~FreshPhysics() {
    if (!current_) return;
    swapIn(&systems_.physics);
    current_.reset();
}

void FreshPhysics::swapIn(engine::physics::PhysicsWorld* physics) {
    // The systems after physics in the frame's order go back behind it, as they were.
    std::vector<engine::WorldSystem*> after{&systems_.tweens, systems_.audio.get(),
                                            systems_.renderer.get()};
    if (auto* now = world_.findSystem<engine::physics::PhysicsWorld>()) world_.removeSystem(now);
    for (engine::WorldSystem* s : after) {
        if (s) world_.removeSystem(s);
    }
    world_.addSystem(physics);
    for (engine::WorldSystem* s : after) {
        if (s) world_.addSystem(s);
    }
}

void FreshPhysics::beforeEnter() {
    retired_ = std::move(current_);
    current_ = std::make_unique<engine::physics::PhysicsWorld>();
    swapIn(current_.get());
}

void FreshPhysics::afterEnter() {
    retired_.reset();
}

SettleWatch::SettleWatch(const engine::World& world, SettleRule rule) : world_(world), rule_(rule) {
    if (auto* camera = engine::render::Camera::main(world)) {
        outY_ = camera->node().position().y - camera->size() - rule_.outMargin;
    }
}

bool SettleWatch::allStill() const {
    auto* physics = world_.findSystem<engine::physics::PhysicsWorld>();
    if (!physics) return true;
    // Box2D's lengths are the physics world's scale times ours; its angles are the same.
    const float scale = engine::physics::PhysicsWorld::lengthScale();
    const float speed2 = rule_.restSpeed * rule_.restSpeed * scale * scale;
    const float outY = outY_ * scale;
    for (const b2Body* b = physics->box2d().GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;  // steam, switched-off objects
        switch (b->GetType()) {
            case b2_staticBody:
                break;
            case b2_kinematicBody:
                // Kinematic bodies move only when code drives them (a bubble opening, a
                // stick dipping under the water): any motion may still push something.
                if (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0)
                    return false;
                break;
            case b2_dynamicBody:
                if (b->GetPosition().y < outY || !b->IsAwake()) break;
                if (b->GetLinearVelocity().LengthSquared() > speed2 ||
                    std::abs(b->GetAngularVelocity()) > rule_.restTurn)
                    return false;
                break;
        }
    }
    return true;
}

bool SettleWatch::settled() {
    double now = world_.time().time;
    int count = LevelCounted(world_);
    if (count != count_) {
        count_ = count;
        countSince_ = now;
    }
    auto* input = world_.findSystem<engine::input::InputSystem>();
    bool inputDone = !input || input->scriptFinished();
    // A tween may move a body whose motion the simulation does not see: one it puts in
    // place at a jump, or a static one.
    auto* tweens = world_.findSystem<engine::tween::TweenSystem>();
    bool tweening = tweens && tweens->activeCount() > 0;
    if (!inputDone || tweening || !allStill() || world_.sceneLoadPending()) {
        stillSince_ = -1;
        return false;
    }
    if (stillSince_ < 0) stillSince_ = now;
    // Frame times summed in floating point fall a hair short of whole multiples.
    constexpr double kSlack = 1e-6;
    return now - stillSince_ + kSlack >= rule_.restSeconds &&
           now - countSince_ + kSlack >= rule_.quietSeconds;
}

std::vector<engine::Vec2> awayStroke(const engine::World& world) {
    std::vector<engine::Vec2> keepAway;
    for (const char* tag : {"Interactive", "GlassParent"}) {
        for (engine::Node* n : world.findAllWithTag(tag)) keepAway.push_back(n->position().xy());
    }
    auto nearest = [&](engine::Vec2 p) {
        float best = std::numeric_limits<float>::max();
        for (engine::Vec2 q : keepAway) best = std::min(best, engine::distance(p, q));
        return best;
    };
    constexpr float kLow = -4.4f, kHigh = -2.0f, kStep = 0.2f, kInner = 1.9f, kOuter = 2.5f;
    engine::Vec2 leftMiddle{-(kInner + kOuter) / 2, kLow}, rightMiddle{(kInner + kOuter) / 2, kLow};
    float side = nearest(leftMiddle) >= nearest(rightMiddle) ? -1.0f : 1.0f;
    auto* physics = world.findSystem<engine::physics::PhysicsWorld>();
    auto stroke = [&](float y) {
        return std::vector<engine::Vec2>{{side * kOuter, y}, {side * kInner, y}};
    };
    for (int i = 0; kLow + i * kStep <= kHigh + 1e-4f; ++i) {
        auto points = stroke(kLow + static_cast<float>(i) * kStep);
        if (!physics ||
            (physics->overlapPoint(points[0]).empty() && physics->overlapPoint(points[1]).empty() &&
             !physics->rayCast(points[0], points[1]))) {
            return points;
        }
    }
    return stroke(kLow);
}

std::string hintsOf(const std::vector<int>& levels) {
    if (levels.size() == 1) return "the hint of level " + std::to_string(levels[0]);
    std::string text = "the hints of levels ";
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) text += i + 1 == levels.size() ? " and " : ", ";
        text += std::to_string(levels[i]);
    }
    return text;
}

std::string describe(const LevelCheck& check) {
    std::string line = "level " + std::to_string(check.level) + ": ";
    if (check.problems.empty()) {
        return line + "ok, its hint wins with " + std::to_string(check.hint.stars) +
               " star(s), ink left " + std::to_string(static_cast<int>(check.hint.inkLeft * 100)) +
               "%";
    }
    for (size_t i = 0; i < check.problems.size(); ++i) {
        if (i > 0) line += "; ";
        line += check.problems[i];
    }
    return line;
}

Attempt attemptLevel(LevelPlayer& player, int level,
                     const std::vector<engine::input::PointerEvent>& script, bool worldUnits,
                     bool early, FreshPhysics* fresh) {
    Attempt a;
    freshPlayer(player.world());
    if (fresh) fresh->beforeEnter();
    bool entered = player.enter(level, a.error);
    if (fresh) fresh->afterEnter();
    if (!entered) return a;
    engine::World& world = player.world();
    SettleWatch watch(world);
    player.endEarly = [&]() -> const char* {
        double since = world.time().time - player.levelStart();
        if (a.goalAt < 0 && PlayerSystem::IsPassCurrentLevel) a.goalAt = since;
        if (a.settledAt < 0 && watch.settled()) a.settledAt = since;
        if (!early) return nullptr;
        if (a.goalAt >= 0) return "won";
        if (a.settledAt >= 0) return "settled";
        return nullptr;
    };
    a.outcome = player.play(script, worldUnits, kAttemptSeconds);
    player.endEarly = nullptr;
    // An attempt ended at its goal may be halfway through a stroke: the rest of its input
    // must not reach the next attempt, nor the next one begin with the finger down.
    if (auto* input = world.findSystem<engine::input::InputSystem>()) {
        input->play({}, true);
        if (input->pointer().held)
            input->push(engine::input::PointerAction::Up, input->pointer().screen);
    }
    return a;
}

int checkLevels(engine::World& world, EngineSystems& systems, const CheckOptions& options,
                std::ostream& out) {
    using ServerBase::Config::Conf;
    LevelPlayer player(world, systems);
    player.alignStart = true;
    FreshPhysics fresh(world, systems);
    bool early = !options.fullRuns;

    // Every level's hint first: each level is judged against all the others'.
    std::map<int, std::vector<engine::input::PointerEvent>> hints;
    std::map<int, std::string> cannotStart;
    for (const auto& [id, row] : Conf::Level) {
        if (stopRequested()) return stopExitStatus();
        std::string error;
        freshPlayer(world);
        if (player.enter(id, error)) {
            hints[id] = player.hintScript();
        } else {
            cannotStart[id] = error;
        }
    }

    int checked = 0, failed = 0;
    for (const auto& [id, row] : Conf::Level) {
        if (options.only && id != *options.only) continue;
        ++checked;
        LevelCheck check;
        check.level = id;
        if (auto bad = cannotStart.find(id); bad != cannotStart.end()) {
            check.problems.push_back("cannot start: " + bad->second);
            out << describe(check) << std::endl;
            ++failed;
            continue;
        }
        // Attempts the settle rule would have ended before a win they went on to.
        std::vector<std::string> cutShort;
        // Named in the capture: clang before 16 cannot capture a structured binding.
        auto run = [&, id = id](const std::vector<engine::input::PointerEvent>& script,
                                bool worldUnits, const std::string& what) {
            Attempt a = attemptLevel(player, id, script, worldUnits, early, &fresh);
            if (!a.error.empty()) check.problems.push_back("cannot start: " + a.error);
            if (a.outcome.won && a.settledAt >= 0 && a.settledAt < a.goalAt) {
                char when[96];
                std::snprintf(when, sizeof when, " (settled at %.2f s, won at %.2f s)", a.settledAt,
                              a.goalAt);
                cutShort.push_back(what + when);
            }
            return a.outcome;
        };

        check.hint = run(hints[id], true, "its hint");
        if (stopRequested()) return stopExitStatus();
        if (!check.hint.won) {
            check.problems.push_back(
                "its hint does not win it (" + std::to_string(check.hint.counted) + "/" +
                std::to_string(check.hint.goal) + " counted, " + check.hint.end + ")");
        }
        if (id != kLevelWonWithoutStroke && run({}, true, "no stroke").won) {
            check.problems.push_back("won with no stroke");
        }
        if (run(tapScript(), false, "a tap").won) check.problems.push_back("won by a tap");
        {
            freshPlayer(world);
            std::string error;
            std::vector<engine::input::PointerEvent> away;
            if (player.enter(id, error)) away = strokeScript({awayStroke(world)});
            if (run(away, true, "a short stroke away from the water").won) {
                check.problems.push_back("won by a short stroke away from the water");
            }
        }
        std::vector<int> wonBy;
        for (const auto& [other, script] : hints) {
            if (stopRequested()) return stopExitStatus();
            if (other == id) continue;
            if (run(script, true, hintsOf({other})).won) wonBy.push_back(other);
        }
        if (!wonBy.empty()) check.problems.push_back("won by " + hintsOf(wonBy));
        for (const std::string& what : cutShort) {
            check.problems.push_back("the settle rule would have cut short a win by " + what);
        }
        if (stopRequested()) return stopExitStatus();
        if (!check.problems.empty()) ++failed;
        out << describe(check) << std::endl;
    }
    if (options.only && checked == 0) {
        out << "level " << *options.only << ": not in the Level table" << std::endl;
        return 1;
    }
    out << "checked " << checked << " level(s): " << (checked - failed) << " passed, " << failed
        << " failed" << std::endl;
    return failed == 0 ? 0 : 1;
}

}  // namespace app
