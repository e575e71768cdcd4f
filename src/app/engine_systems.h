#pragma once

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/ui_input.h"

namespace engine::render {
class SdlBackend;
}

namespace app {

// How the game is shown and heard in this run.
enum class Presentation {
    Window,     // a real window with sound
    Offscreen,  // drawn into memory (screenshots), silent
    Hidden,     // nothing drawn, silent: tests and scripted play
};

// The engine systems a running game needs, added to the world in the order the frame
// wants them: input first, physics and tweens before drawing, drawing last.
class EngineSystems {
  public:
    // nullptr (with a log line) when the window or surface cannot be made.
    static std::unique_ptr<EngineSystems> create(engine::World& world, Presentation how,
                                                 engine::Resources& resources, engine::Logger& log);
    ~EngineSystems();

    engine::input::InputSystem input;
    engine::physics::PhysicsWorld physics;
    engine::tween::TweenSystem tweens;
    engine::ui::CanvasSystem canvases;
    engine::ui::UiInput uiInput;
    std::unique_ptr<engine::audio::AudioSystem> audio;
    std::unique_ptr<engine::render::Renderer> renderer;

    // The window's drawing, when there is a window.
    engine::render::SdlBackend* window() const { return window_; }

  private:
    explicit EngineSystems(engine::World& world) : world_(world) {}
    engine::World& world_;
    engine::render::SdlBackend* window_ = nullptr;
};

}  // namespace app
