#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/random.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/ui_input.h"

class GameManager;

namespace game_testing {

// The game over the shipped assets, with the engine systems a level needs (input,
// interface, physics, tweens, drawing into nothing) and a level put together from the
// level templates after the main menu has run the start-up sequence.
class LevelFixture {
  public:
    explicit LevelFixture(int screenWidth = 1080, int screenHeight = 1920);
    ~LevelFixture();

    // Main menu first (services, tables, stored progress), then its objects are swapped
    // for the level's: camera, a tap, a glass and the controller. The level starts in the
    // first frame that follows.
    // `beforeLevel` runs after the menu has loaded the tables and progress, before the
    // level's objects are made (to change a level record or the energy).
    void startLevel(int levelId = 1, const std::function<void()>& beforeLevel = {});
    GameManager& manager() const;

    void frames(int n);
    // Runs frames until game time reaches `seconds` since the level started.
    void runUntil(double seconds);
    double levelTime() const { return world->time().time - levelStart_; }
    // Pointer script in world units, times counted from now.
    void pointer(std::vector<engine::input::PointerEvent> events);

    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::ManualClock clock{engine::DateTime::fromParts(2026, 6, 1, 9, 0, 0)};
    engine::Random random{1234};
    engine::Resources resources{INKFLOW_ASSETS_DIR, log};
    engine::RecordingBridge bridge;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::SettingsStore> store;

    engine::input::InputSystem input;
    engine::ui::CanvasSystem canvases;
    engine::ui::UiInput uiInput;
    engine::physics::PhysicsWorld physics;
    engine::tween::TweenSystem tweens;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::render::Renderer> renderer;

  private:
    int width_;
    int height_;
    double levelStart_ = 0;
};

}  // namespace game_testing
