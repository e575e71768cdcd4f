/*
 * Runs the game without a display: it builds a world over the fixture's own systems and a null
 * render backend, lets the main menu start up, then swaps the menu's objects for a small level.
 * startLevel has to come before the other calls, since the world is null until then. After that,
 * time moves in steps of 1/60 s, and scripted pointer events are placed on the same clock.
 */
#include "level_fixture.h"

#include "../game_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/render/null_backend.h"
#include "game/config/conf.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/game_setup.h"
#include "game/level/game_manager.h"
#include "game/services/global.h"

namespace game_testing {

namespace {

// A tap with its bubble halves and a glass with a floor, the least the level expects.
const char* kTap = R"({"name": "Tap", "tag": "Interactive", "position": [-1.5, 3],
  "children": [{"name": "Bubble", "children": [
    {"name": "Left", "components": [{"type": "PolygonCollider"}]},
    {"name": "Right", "components": [{"type": "PolygonCollider"}]}]}]})";
const char* kGlass = R"({"name": "Glass", "tag": "GlassParent", "position": [1.5, -3.9],
  "components": [{"type": "Body", "bodyType": "dynamic"}, {"type": "BoxCollider", "size": [1.2, 0.1]}],
  "children": [{"name": "GoalSlider", "children": [{"name": "Slider",
    "components": [{"type": "SpriteView", "atlas": "Common", "sprite": "bar_fill"}]}]}]})";

}  // namespace

LevelFixture::LevelFixture(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight) {
    game::registerGameComponents(registry);
    store = engine::SettingsStore::inMemory(log);
}

// Nodes go first, while the systems they use still exist. The renderer refers to the world and is
// registered with it, so it is taken out and freed before the world. The checks cover a fixture
// whose level was never started.
LevelFixture::~LevelFixture() {
    if (world) world->clear();
    if (world && renderer) world->removeSystem(renderer.get());
    renderer.reset();
    world.reset();
    ResetGameStatics();
}

void LevelFixture::startLevel(int levelId, const std::function<void()>& beforeLevel) {
    world =
        std::make_unique<engine::World>(engine::Services{log, clock, random, resources}, registry);
    world->addSystem(&input);
    world->addSystem(&canvases);
    world->addSystem(&uiInput);
    world->addSystem(&physics);
    world->addSystem(&tweens);
    renderer = std::make_unique<engine::render::Renderer>(
        *world, std::make_unique<engine::render::NullBackend>(width_, height_));
    world->addSystem(renderer.get());
    input.setMapper(renderer.get());
    canvases.setScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
    world->addFrameEndHook([this] { store->commit(); });
    GameHost::Attach(world.get(), store.get(), &bridge);
    world->loadSceneNow("MainMenu");
    frames(1);

    // Persistent roots stay, so what the menu set up to outlive its scene is there for the level.
    for (engine::Node* root : world->roots()) {
        if (!root->persistent()) root->destroy();
    }
    frames(1);
    PlayerSystem::CurrentLevel = levelId;
    if (beforeLevel) beforeLevel();
    world->instantiate("Prefabs/Level/Camera");
    world->instantiate(nlohmann::json::parse(kTap), nullptr, "level test");
    world->instantiate(nlohmann::json::parse(kGlass), nullptr, "level test");
    // The controller comes last, so that the camera, tap and glass already exist in its first
    // frame.
    world->instantiate("Prefabs/Level/Controller");
    frames(1);
    // Taken after the level's first frame, so level time zero is the end of that frame.
    levelStart_ = world->time().time;
}

GameManager& LevelFixture::manager() const {
    return *GameManager::Instance;
}

void LevelFixture::frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(1.0 / 60.0);
}

// The small tolerance absorbs rounding in the summed frame times; without it, a total just under
// the target would cost one frame too many.
void LevelFixture::runUntil(double seconds) {
    while (levelTime() < seconds - 1e-9) frames(1);
}

// Shifts relative times onto the world clock: an event at 0.05 s, sent when the world is at 2 s,
// plays at 2.05 s.
void LevelFixture::pointer(std::vector<engine::input::PointerEvent> events) {
    for (auto& e : events) e.time += world->time().time;
    input.play(std::move(events), true);
}

}  // namespace game_testing
