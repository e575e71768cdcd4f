#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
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

class LevelItem;
class LevelSelectionPanel;

namespace game_testing {

// The map's behaviour does not depend on how many levels ship: tests that count entries or
// stars see ten levels, all in the first section, the second opening at 20 stars...
void TenLevels();
// ...or ten levels with 6 to 10 in the second section, so that it has entries to lock.
void TenLevelsInTwoSections();

// The menus over the shipped assets as a player reaches them: the main menu's start-up
// first, then (for the map) the "LevelMenu" scene, with the interface systems, tweens and drawing
// on the 750 x 1334 layout (offscreen when the machine can, into nothing otherwise).
class MapFixture {
  public:
    static constexpr int Width = 750;
    static constexpr int Height = 1334;

    MapFixture();
    ~MapFixture();

    // The main menu and its start-up, as a launch shows it.
    void start();
    // The process ends: world gone, the game's statics reset; the store is kept.
    void stop();
    // Start-up, then `beforeMap` (stars, levels, energy), then the map and its first frames.
    void open(const std::function<void()>& beforeMap = {});
    // The map once more, as after a visit elsewhere.
    void reopen(const std::function<void()>& beforeMap = {});
    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Pointer script in screen pixels, times counted from now.
    void pointer(std::vector<engine::input::PointerEvent> events);
    // A horizontal drag at height `y` from `fromX` to `toX` over `seconds`, then released.
    void drag(float y, float fromX, float toX, double seconds = 0.3);
    // A press and release at the middle of an interface node; false when it is not on screen.
    bool tap(const engine::Node& node);

    // With INKFLOW_SCREENSHOT_DIR set (and an offscreen surface), the next frame is saved
    // there as `name`.png: how the pictures of the map in docs/screenshots are made.
    void screenshot(const std::string& name);

    LevelSelectionPanel& panel() const;
    // The entry of level `id` on the pages, or nullptr.
    LevelItem* entry(int id) const;
    std::vector<LevelItem*> entries() const;
    engine::Node* find(const std::string& path) const { return world->find(path); }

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
    engine::tween::TweenSystem tweens;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::render::Renderer> renderer;
    bool offscreen = false;
};

}  // namespace game_testing
