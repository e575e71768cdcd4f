#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/random.h"
#include "engine/resources/resources.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_system.h"

class Global;

namespace services_testing {

// One world with the Global service, tweens and interface layout over a set clock, a
// recording native side and an in-memory store; no scene, no tables beyond the global
// parameters a test sets. Every static it touches is put back afterwards.
class ServicesFixture {
  public:
    explicit ServicesFixture(std::filesystem::path assets = INKFLOW_ASSETS_DIR);
    ~ServicesFixture();

    void frames(int n);
    void setParam(int id, std::string value);
    Global& global() const;
    // A 750 × 1334 canvas (the layout size) filling the screen.
    engine::Node* canvas();
    size_t errorLines() const;

    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::ManualClock clock{engine::DateTime::fromParts(2026, 6, 1, 9, 0, 0)};
    engine::Random random{99};
    engine::Resources resources;
    engine::RecordingBridge bridge;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::SettingsStore> store;
    engine::tween::TweenSystem tweens;
    engine::ui::CanvasSystem canvases;
    std::unique_ptr<engine::World> world;

  private:
    engine::Node* canvas_ = nullptr;
};

}  // namespace services_testing
