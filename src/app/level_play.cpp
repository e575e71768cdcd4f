#include "app/level_play.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/engine_systems.h"
#include "app/stop_signal.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/render/line_strip.h"
#include "game/config/conf.h"
#include "game/core/player_system.h"
#include "game/level/level_probe.h"
#include "game/level/result_probe.h"
#include "game/level/settlement_panel.h"
#include "game/level/supplement_stars_panel.h"
#include "game/ui/scene_transition_panel.h"

namespace app {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Pointer speed when drawing a hint, in world units per second, and the pause between
// two strokes: slow enough that every frame's travel stays well under a segment.
constexpr double kHintSpeed = 3.0;
constexpr double kHintPause = 0.4;

void walkAll(const engine::Node& node, const std::function<void(const engine::Node&)>& visit) {
    visit(node);
    for (size_t i = 0; i < node.childCount(); ++i) walkAll(*node.child(i), visit);
}

void walkWorld(const engine::World& world, const std::function<void(const engine::Node&)>& visit) {
    for (engine::Node* root : world.roots()) walkAll(*root, visit);
}

}  // namespace

std::string toJsonLine(const LevelOutcome& o) {
    nlohmann::ordered_json j;
    j["level"] = o.level;
    j["won"] = o.won;
    j["stars"] = o.stars;
    j["counted"] = o.counted;
    j["goal"] = o.goal;
    j["inkLeft"] = std::round(o.inkLeft * 10000.0) / 10000.0;
    j["end"] = o.end;
    j["steps"] = o.steps;
    j["seconds"] = std::round(o.seconds * 1000.0) / 1000.0;
    j["hash"] = o.hash;
    j["coinsEarned"] = o.coinsEarned;
    j["starsStored"] = o.starsStored;
    j["maxLevel"] = o.maxLevel;
    return j.dump();
}

std::string bodyHash(const engine::World& world) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    auto mix = [&h](const void* data, size_t size) {
        auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ULL;
        }
    };
    walkWorld(world, [&](const engine::Node& n) {
        if (n.isDestroyed() || !n.get<engine::physics::Body>()) return;
        engine::Vec3 p = n.position();
        float r = n.rotation();
        mix(&p.x, sizeof p.x);
        mix(&p.y, sizeof p.y);
        mix(&r, sizeof r);
    });
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

void LevelPlayer::frame() {
    world_.frame(kFrame);
}

void LevelPlayer::runFor(double seconds) {
    for (double t = 0; t < seconds && !stopRequested(); t += kFrame) frame();
}

void LevelPlayer::throughResult() {
    // The skip button pops in after 2 s; the coins fly for about as long.
    constexpr double kSettle = 3.0;
    if (resultPass == ResultPass::Stop) return;
    runFor(kFrame);
    if (resultPass == ResultPass::Look) {
        runFor(kSettle);
        return;
    }
    if (SupplementStarsPanel* offer = OpenResultOffer()) {
        offer->OnConfirmClick();
        runFor(0.5);
        if ((offer = OpenResultOffer())) offer->OnSkipClick();
        runFor(kFrame);
    }
    if (SettlementPanel* result = OpenResultPanel(); result && result->coins[0] > 0) {
        result->OnDoubleGetCoinsClick();
        runFor(0.5);
    }
    runFor(kSettle);
}

bool LevelPlayer::enter(int level, std::string& error) {
    using ServerBase::Config::Conf;
    if (!startedUp_) {
        // The main menu runs the game's start-up; a level entered without it goes back there.
        if (!world_.loadSceneNow("MainMenu")) {
            error = "the main menu scene did not load";
            return false;
        }
        for (int i = 0; i < 3; ++i) frame();
        startedUp_ = true;
    }
    if (Conf::Level.find(level) == Conf::Level.end()) {
        error = "level " + std::to_string(level) + " is not in the Level table";
        return false;
    }
    // A row that loads but cannot be won (no goal, no ink) is refused here rather than at
    // table load, so that one bad row does not take every other level with it.
    if (std::string bad = Conf::LevelProblem(level); !bad.empty()) {
        error = bad;
        return false;
    }
    const std::string scene = "Scenes/" + std::to_string(level) + ".json";
    if (!world_.resources().exists(scene, {})) {
        error = "level " + std::to_string(level) + " has no scene " + scene;
        return false;
    }
    // The scene is read here once more, so that a file that is not a scene stops the
    // level with its own report instead of leaving an empty world to play in.
    auto data = world_.resources().loadJson(scene);
    if (!data) {
        error = scene + ": the scene cannot be read (the reason is reported above)";
        return false;
    }
    auto objects = data->is_object() ? data->find("objects") : data->end();
    if (!data->is_object() || objects == data->end() || !objects->is_array()) {
        error = scene + ": a scene must be a JSON object with an \"objects\" array";
        return false;
    }
    if (objects->empty()) {
        error = scene + ": the scene has no objects";
        return false;
    }
    if (alignStart) {
        // The steps line up with the frames again every six frames (0.1 s).
        constexpr double kNear = 1e-3;
        for (int i = 0; i < 6; ++i) {
            double fraction = world_.time().stepFraction;
            if (fraction < kNear || fraction > 1 - kNear) break;
            frame();
        }
    }
    // The level just played goes on running for the frames above; a failure reload it
    // starts there, or one its attempt did not wait for, would land in this level.
    if (auto* transition = SceneTransitionPanel::Instance;
        transition && transition->state() != SceneTransitionPanel::State::Idle) {
        transition->Uncover();
    }
    PlayerSystem::CurrentLevel = level;
    size_t badBefore = world_.resources().badDataCount();
    if (!world_.loadScene(std::to_string(level))) {
        error = "level " + std::to_string(level) + " has no scene " + scene;
        return false;
    }
    frame();  // the scene is built at the end of this frame
    frame();  // and starts in this one
    // Entries the builder refused (numbers beyond the limits, nesting too deep, bad fields)
    // leave a level other than the one designed: not one to play or to judge.
    if (size_t bad = world_.resources().badDataCount() - badBefore; bad > 0) {
        error = scene + ": " + std::to_string(bad) +
                " problem(s) in the scene's data (reported above); the level is not played";
        return false;
    }
    level_ = level;
    levelStart_ = world_.time().time;
    stepsAtStart_ = world_.time().stepCount;
    loadsAtStart_ = world_.sceneLoads();
    systems_.input.restartHistory(levelStart_);
    coinsAtStart_ = PlayerSystem::GetCoin();
    return true;
}

std::vector<engine::input::PointerEvent> strokeScript(
    const std::vector<std::vector<engine::Vec2>>& strokes) {
    using engine::input::PointerAction;
    std::vector<engine::input::PointerEvent> events;
    double t = 0.1;
    for (const auto& points : strokes) {
        if (points.size() < 2) continue;
        events.push_back({t, PointerAction::Down, points.front()});
        for (size_t i = 1; i < points.size(); ++i) {
            engine::Vec2 a = points[i - 1], b = points[i];
            double length = engine::distance(a, b);
            int steps = std::max(1, static_cast<int>(std::ceil(length / (kHintSpeed * kFrame))));
            for (int s = 1; s <= steps; ++s) {
                t += length / kHintSpeed / steps;
                events.push_back(
                    {t, PointerAction::Move, a + (b - a) * (static_cast<float>(s) / steps)});
            }
        }
        t += kFrame * 2;
        events.push_back({t, PointerAction::Up, points.back()});
        t += kHintPause;
    }
    return events;
}

std::vector<engine::input::PointerEvent> LevelPlayer::hintScript() const {
    return strokeScript(hintStrokes());
}

std::vector<std::vector<engine::Vec2>> LevelPlayer::hintStrokes() const {
    std::vector<std::vector<engine::Vec2>> strokes;
    walkWorld(world_, [&](const engine::Node& n) {
        if (n.tag() != "Hint" || n.isDestroyed()) return;
        auto* strip = n.get<engine::render::LineStrip>();
        if (!strip || strip->points().size() < 2) return;
        std::vector<engine::Vec2> points;
        for (engine::Vec2 p : strip->points())
            points.push_back(strip->worldSpace() ? p : n.transformPoint(p));
        strokes.push_back(std::move(points));
    });
    return strokes;
}

LevelOutcome LevelPlayer::play(std::vector<engine::input::PointerEvent> script, bool worldUnits,
                               double maxSeconds) {
    double scriptEnd = script.empty() ? 0 : script.back().time;
    if (alignStart) {
        // Half a frame before the frame each event falls in: the game time that the frames
        // add up to carries rounding that differs with everything played before, and an
        // event right on a frame's time could fall on either side of it.
        for (auto& e : script) e.time = (std::ceil(e.time / kFrame - 1e-6) - 0.5) * kFrame;
    }
    for (auto& e : script) e.time += levelStart_;
    systems_.input.play(std::move(script), worldUnits);

    LevelOutcome o;
    o.level = level_;
    auto row = ServerBase::Config::Conf::Level.find(level_);
    o.goal = row == ServerBase::Config::Conf::Level.end() ? 0 : row->second.levelGoal;
    auto take = [&] {
        o.won = PlayerSystem::IsPassCurrentLevel;
        o.stars = o.won ? PlayerSystem::CurrentLevelStars : 0;
        o.counted = LevelCounted(world_);
        o.inkLeft = PlayerSystem::PenPercent;
        o.steps = world_.time().stepCount - stepsAtStart_;
        o.seconds = world_.time().time - levelStart_;
        o.hash = bodyHash(world_);
    };
    // A failed attempt reloads its scene at the end of the frame; read the level just
    // before it goes.
    bool leaving = false;
    uint64_t hook = world_.addFrameEndHook([&] {
        if (!leaving && world_.sceneLoadPending()) {
            leaving = true;
            take();
        }
    });
    double deadline = levelStart_ + scriptEnd + maxSeconds;
    for (;;) {
        frame();
        if (leaving || world_.sceneLoads() != loadsAtStart_) {
            o.end = "failed";
            break;
        }
        if (LevelResultShown(world_)) {
            o.end = "result";
            take();
            throughResult();
            break;
        }
        if (world_.time().time >= deadline) {
            o.end = "timeout";
            take();
            break;
        }
        if (stopRequested()) {
            o.end = "stopped";
            take();
            break;
        }
        if (const char* early = endEarly ? endEarly() : nullptr) {
            o.end = early;
            take();
            break;
        }
    }
    world_.removeFrameEndHook(hook);
    o.coinsEarned = PlayerSystem::GetCoin() - coinsAtStart_;
    o.starsStored = PlayerSystem::GetStar(level_);
    o.maxLevel = PlayerSystem::GetMaxLevel();
    return o;
}

}  // namespace app
