/*
 * Plays a parsed script against the game frame by frame and reports how it ended. run loads the
 * main menu and passes each command to perform, which feeds pointer events to the input system or
 * steps frames until a condition holds; a non-empty string coming back is a failure and ends the
 * run. Frames are stepped through frame, which also tracks scene loads for sceneSettled. The
 * stepping loops watch for a stop request, which run turns into a stopped outcome. jsonLine puts
 * the outcome and the player's progress on one line.
 */
#include "app/play_script_runner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/engine_systems.h"
#include "app/level_play.h"
#include "app/stop_signal.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/state_machine.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/config/conf.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"
#include "game/level/level_probe.h"
#include "game/ui/button_effect.h"
#include "game/ui/panel_animation.h"
#include "game/ui/scene_transition_panel.h"
#include "game/ui/ui_manager.h"

namespace app {
namespace {

using engine::input::PointerAction;
using engine::input::PointerEvent;

constexpr double kFrame = 1.0 / 60.0;
// A finger held as long as a quick tap.
constexpr double kTapHold = 0.1;
// Stroke pace in layout pixels per second: about the world speed the hint drawings are
// drawn at, so every frame's travel stays well under the spacing of a stroke's points.
constexpr double kStrokeSpeed = 240;

int framesFor(double seconds) {
    // Rounds up to whole frames: 0.11 s is 6.6 frames and becomes 7. The small subtraction keeps a
    // rounding error in the division from adding a frame to a time that is already whole, such as
    // 0.1 s, which is 6.
    return static_cast<int>(std::ceil(seconds / kFrame - 1e-6));
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string secondsText(double s) {
    std::ostringstream text;
    // Rounded to milliseconds; the stream drops trailing zeros, so 15 prints as "15 s".
    text << std::round(s * 1000.0) / 1000.0 << " s";
    return text.str();
}

UIManager* liveRegistry() {
    UIManager* registry = UIManager::Current;
    // Neither the component nor its node may be destroyed; callers take null to mean that no panel
    // is open.
    if (!registry || registry->isDestroyed() || registry->node().isDestroyed()) return nullptr;
    return registry;
}

bool subtreeTweening(const engine::tween::TweenSystem& tweens, const engine::Node& node) {
    // An inactive node ends the search for its whole branch, so a tween on something hidden does
    // not hold a panel back.
    if (!node.activeInHierarchy()) return false;
    if (tweens.isTweening(&node)) return true;
    for (size_t i = 0; i < node.childCount(); ++i) {
        if (subtreeTweening(tweens, *node.child(i))) return true;
    }
    return false;
}

// Tells whether an opening animation has played out. A disabled animator, or one of another kind,
// counts as done, since waiting on it would only run into the command's time limit. A state
// machine with no state yet has not begun, so it counts as not done.
bool animatorDone(engine::Component& animator) {
    if (!animator.enabled()) return true;
    if (auto* machine = dynamic_cast<engine::anim::StateMachine*>(&animator))
        return !machine->state().empty() && machine->stateEnded();
    if (auto* player = dynamic_cast<engine::anim::ClipPlayer*>(&animator))
        return !player->isPlaying();
    return true;
}

}  // namespace

void PlayScriptRunner::frame() {
    world_.frame(kFrame);
    // Compares load counts, so a load that happens inside this frame is noticed. That frame counts
    // as 0, and sceneSettled stays false until one more has run.
    if (world_.sceneLoads() != loadsSeen_) {
        loadsSeen_ = world_.sceneLoads();
        framesSinceLoad_ = 0;
    } else {
        ++framesSinceLoad_;
    }
}

bool PlayScriptRunner::stop() const {
    return stopRequested();
}

void PlayScriptRunner::feed(std::vector<PointerEvent> events) {
    if (events.empty()) return;
    double now = world_.time().time;
    // Read before the times are shifted to the world's clock: the frame limit below needs the
    // length of the input, not a moment in time.
    double last = events.back().time;
    for (auto& e : events) e.time += now;
    systems_.input.play(std::move(events), /*worldUnits=*/false);
    // The bound only guards against a world whose clock stands still.
    int limit = framesFor(last) + 2;
    // Normally ends when the input system has played the last event. A tap, with its last event at
    // 0.1 s, gets at most 6 + 2 = 8 frames.
    for (int i = 0; i < limit && !systems_.input.scriptFinished() && !stop(); ++i) frame();
}

void PlayScriptRunner::tap(engine::Vec2 screen) {
    feed({{0, PointerAction::Down, screen}, {kTapHold, PointerAction::Up, screen}});
    // A game button acts a moment after the click, once its squash has been seen: the
    // next command should find the action under way, not the screen it was pressed on.
    int settle = framesFor(ButtonEffect::ClickDelay) + 1;
    for (int i = 0; i < settle && !stop(); ++i) frame();
}

bool PlayScriptRunner::sceneSettled() const {
    if (world_.sceneLoadPending() || framesSinceLoad_ < 1) return false;
    // The overlay blocks input from the moment a change is asked for until the new scene
    // has uncovered the screen; its curtain may still be drawing back, but presses pass.
    SceneTransitionPanel* overlay = SceneTransitionPanel::Instance;
    return !overlay || overlay->state() == SceneTransitionPanel::State::Idle;
}

bool PlayScriptRunner::isLevelScene() const {
    const std::string& name = world_.sceneName();
    // A level's scene is named by digits alone, so "12" passes and "MainMenu" does not. The empty
    // test is needed because all_of is true for an empty name. The character is taken as unsigned
    // because isdigit is undefined for negative values.
    if (name.empty() || !std::all_of(name.begin(), name.end(),
                                     [](unsigned char ch) { return std::isdigit(ch) != 0; }))
        return false;
    return GameManager::Instance && !GameManager::Instance->isDestroyed();
}

bool PlayScriptRunner::panelOpen(const std::string& name) const {
    UIManager* registry = liveRegistry();
    if (!registry || !sceneSettled()) return false;
    // Looks only at direct children of the registry's node, and the first live, active one with
    // the name decides the answer.
    for (engine::Node* child : registry->node().children()) {
        if (child->isDestroyed() || child->name() != name || !child->activeInHierarchy()) continue;
        // Opening is an animation, a tween (buttons that grow in) or both; a button that
        // is still zero-sized or moving is no place to press yet.
        if (engine::Component* animator = FindPanelAnimator(*child);
            animator && !animatorDone(*animator))
            return false;
        return !subtreeTweening(systems_.tweens, *child);
    }
    return false;
}

// Builds the second half of a failure message: what the game showed when the command gave up. It
// only reads state and steps no frames.
std::string PlayScriptRunner::describe(const PlayCommand& command) const {
    std::string seen = "the game showed scene " + quoted(world_.sceneName());
    if (world_.sceneLoadPending()) {
        seen += ", with a scene change pending";
    } else if (SceneTransitionPanel* overlay = SceneTransitionPanel::Instance;
               overlay && overlay->state() != SceneTransitionPanel::State::Idle) {
        seen += ", covered by the scene transition";
    }
    std::vector<std::string> open;
    if (UIManager* registry = liveRegistry()) {
        for (engine::Node* child : registry->node().children()) {
            if (child->isDestroyed() || !child->activeInHierarchy()) continue;
            if (!child->get<UIPanelBehaviour>()) continue;
            // The mark "(opening)" means that panelOpen still refuses the panel, so the reader can
            // tell a slow panel from an absent one.
            open.push_back(child->name() + (panelOpen(child->name()) ? "" : " (opening)"));
        }
    }
    if (!open.empty()) {
        seen += " with panel(s) ";
        for (size_t i = 0; i < open.size(); ++i) seen += (i ? ", " : "") + open[i];
    } else if (command.verb == PlayVerb::UntilPanel) {
        // Said only for a command that waited for a panel; for others the lack of one explains
        // nothing.
        seen += " with no panel open";
    }
    if (command.verb == PlayVerb::UntilResult && isLevelScene()) {
        seen += ", " + std::to_string(LevelCounted(world_)) + " drop(s) counted";
    }
    return seen;
}

// Steps frames until the command's condition holds. Empty text means that it was reached or that a
// stop was requested; run checks for the stop before it reads the text.
std::string PlayScriptRunner::waitUntil(const PlayCommand& command) {
    std::function<bool()> reached;
    std::string expected;
    switch (command.verb) {
        case PlayVerb::UntilScene:
            // The conditions capture the command by reference, which holds because they are used
            // only within this call.
            reached = [&] { return world_.sceneName() == command.name && sceneSettled(); };
            expected = "scene " + quoted(command.name);
            break;
        case PlayVerb::UntilLevel:
            reached = [&] { return isLevelScene() && sceneSettled(); };
            expected = "a level";
            break;
        case PlayVerb::UntilPanel:
            reached = [&] { return panelOpen(command.name); };
            expected = "panel " + quoted(command.name) + " open";
            break;
        // Stands for UntilResult: perform sends only the four until verbs here.
        default:
            reached = [&] { return isLevelScene() && LevelResultShown(world_); };
            expected = "the level's result";
            break;
    }
    int limit = framesFor(command.seconds);
    for (int i = 0;; ++i) {
        // Tested before the first frame and again after the last, so a condition that already
        // holds costs no time. A limit of 15 s allows 900 frames and 901 tests.
        if (reached()) return {};
        if (i >= limit) break;
        if (stop()) return {};
        frame();
    }
    return "expected " + expected + " within " + secondsText(command.seconds) + "; " +
           describe(command);
}

std::string PlayScriptRunner::pressAt(const engine::Node& node, const std::string& path) {
    auto rect = systems_.canvases.screenRectOf(node);
    if (!rect) return "the object " + quoted(path) + " is not on the interface";
    // Goes through the pointer at the middle of the rectangle, as a finger would, rather than
    // calling the object.
    tap({rect->x + rect->width / 2, rect->y + rect->height / 2});
    return {};
}

std::string PlayScriptRunner::drawHint() {
    if (!isLevelScene())
        return "draw-hint needs a level; the game showed scene " + quoted(world_.sceneName());
    // The hint drawings are in world units; they are given as a finger would draw them
    // on the screen, at the pace the level check draws them.
    LevelPlayer player(world_, systems_);
    std::vector<PointerEvent> events = player.hintScript();
    // feed returns quietly on an empty list, so a level without a hint has to be reported here.
    if (events.empty()) return "the level " + quoted(world_.sceneName()) + " has no hint drawing";
    // feed plays its events as screen positions, so the world positions must be converted first.
    for (auto& e : events) e.position = systems_.input.worldToScreen(e.position);
    feed(std::move(events));
    return {};
}

std::string PlayScriptRunner::perform(const PlayCommand& command) {
    switch (command.verb) {
        case PlayVerb::Wait:
            // Counts frames rather than reading the clock: 0.5 s is 30 frames.
            for (int i = framesFor(command.seconds); i > 0 && !stop(); --i) frame();
            return {};
        case PlayVerb::UntilScene:
        case PlayVerb::UntilLevel:
        case PlayVerb::UntilPanel:
        case PlayVerb::UntilResult:
            return waitUntil(command);
        case PlayVerb::Tap:
            // The parser gives a tap exactly one point and a stroke at least two, which the calls
            // to front and back rely on.
            tap(command.points.front());
            return {};
        case PlayVerb::Press:
        case PlayVerb::PressIfShown: {
            engine::Node* node = world_.find(command.name);
            bool shown = node && !node->isDestroyed() && node->activeInHierarchy();
            if (shown) return pressAt(*node, command.name);
            // "press?" passes over an object that is missing or hidden. One that is shown but has
            // no place on the interface still fails, in pressAt.
            if (command.verb == PlayVerb::PressIfShown) return {};
            // The wording tells a hidden object, which was found, from one that does not exist.
            return "no " + std::string(node ? "shown " : "") + "object " + quoted(command.name) +
                   " to press; " + describe(command);
        }
        case PlayVerb::Stroke: {
            std::vector<PointerEvent> events;
            double t = 0;
            events.push_back({t, PointerAction::Down, command.points.front()});
            for (size_t i = 1; i < command.points.size(); ++i) {
                engine::Vec2 a = command.points[i - 1], b = command.points[i];
                double length = engine::distance(a, b);
                int steps =
                    std::max(1, static_cast<int>(std::ceil(length / (kStrokeSpeed * kFrame))));
                for (int s = 1; s <= steps; ++s) {
                    t += length / kStrokeSpeed / steps;
                    // Each position is measured from the start of the piece, so rounding does not
                    // add up along it.
                    events.push_back(
                        {t, PointerAction::Move, a + (b - a) * (static_cast<float>(s) / steps)});
                }
            }
            // Held a moment at the end, as a finger is, so the last point is drawn.
            events.push_back({t + 2 * kFrame, PointerAction::Up, command.points.back()});
            feed(std::move(events));
            return {};
        }
        case PlayVerb::DrawHint:
            return drawHint();
        case PlayVerb::Back:
            systems_.input.pushBack();
            // One frame runs at once, so the game has a turn with the key before the next command
            // looks at it.
            frame();
            return {};
    }
    return {};
}

PlayRunOutcome PlayScriptRunner::run(const std::vector<PlayCommand>& commands) {
    PlayRunOutcome outcome;
    // Taken before the menu loads; the seconds reported are world time since this moment.
    start_ = world_.time().time;
    if (!world_.loadSceneNow("MainMenu")) {
        outcome.ok = false;
        outcome.error = "the main menu scene did not load";
        return outcome;
    }
    // Read after the load, so the first frame does not take the menu's own load for a new one. The
    // menu still needs one frame before it counts as settled.
    loadsSeen_ = world_.sceneLoads();
    framesSinceLoad_ = 0;
    for (const PlayCommand& command : commands) {
        if (stop()) break;
        // Set before the command runs, so the outcome names the line that was under way when the
        // run failed or stopped.
        outcome.line = command.line;
        std::string why = perform(command);
        // Checked before the text: a command cut short by a stop may come back empty or with a
        // failure that is not the script's.
        if (stop()) break;
        if (!why.empty()) {
            outcome.ok = false;
            outcome.error = "line " + std::to_string(command.line) + ": " + why;
            break;
        }
    }
    if (stop()) {
        outcome.ok = false;
        outcome.stopped = true;
        outcome.error = "stopped";
    }
    outcome.seconds = world_.time().time - start_;
    return outcome;
}

std::string PlayScriptRunner::jsonLine(const PlayRunOutcome& outcome) const {
    // The ordered kind keeps the keys as they are added here; the plain one would sort them.
    nlohmann::ordered_json j;
    j["ok"] = outcome.ok;
    if (!outcome.ok) j["error"] = outcome.error;
    j["line"] = outcome.line;
    j["scene"] = world_.sceneName();
    j["maxLevel"] = PlayerSystem::GetMaxLevel();
    j["coins"] = PlayerSystem::GetCoin();
    j["energy"] = PlayerSystem::GetEnergy();
    // Made an object explicitly, because a default value would print as null when no level has
    // stars.
    nlohmann::ordered_json stars = nlohmann::ordered_json::object();
    for (const auto& [id, row] : ServerBase::Config::Conf::Level) {
        // Levels without stars are left out, so a missing key means none.
        if (int s = PlayerSystem::GetStar(id); s > 0) stars[std::to_string(id)] = s;
    }
    j["stars"] = stars;
    j["seconds"] = std::round(outcome.seconds * 1000.0) / 1000.0;
    // dump without an indent writes no line breaks and escapes those inside strings, which keeps
    // the result on one line.
    return j.dump();
}

}  // namespace app
