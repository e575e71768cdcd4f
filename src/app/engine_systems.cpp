/*
 * Builds the set of systems one run needs and registers them with the world in frame order, then
 * unregisters them in reverse when destroyed. The presentation decides the drawing backend and
 * whether sound has a device; the rest of the wiring is the same for all three. The backend is
 * made first, so a failed window or surface returns nullptr before the world has been touched. The
 * world is given plain pointers to systems owned here, so this object must be destroyed while the
 * world still exists.
 */
#include "app/engine_systems.h"

#include "engine/platform/log.h"
#include "engine/render/null_backend.h"
#include "engine/render/sdl_backend.h"

namespace app {

// The reference resolution of the game's portrait layout.
constexpr int kReferenceWidth = 750;
// The backends and the canvases share this size, so layout and drawing agree in each presentation.
// The window's 450 by 800 has nearly the same shape: 0.5625 against 0.5622.
constexpr int kReferenceHeight = 1334;

std::unique_ptr<EngineSystems> EngineSystems::create(engine::World& world, Presentation how,
                                                     engine::Resources& resources,
                                                     engine::Logger& log) {
    std::unique_ptr<engine::render::RenderBackend> backend;
    engine::render::SdlBackend* window = nullptr;
    switch (how) {
        case Presentation::Window: {
            // Most of the screen's height, the layout's shape, letterboxed when resized.
            auto sdl = engine::render::SdlBackend::openWindow({.title = "inkflow",
                                                               .width = 450,
                                                               .height = 800,
                                                               .contentWidth = kReferenceWidth,
                                                               .contentHeight = kReferenceHeight,
                                                               .displayFraction = 0.9,
                                                               .resizable = true,
                                                               .vsync = true},
                                                              log);
            if (!sdl) return nullptr;
            // Taken before the move below empties sdl. The renderer ends up owning the backend, so
            // this pointer is valid only as long as the renderer is.
            window = sdl.get();
            backend = std::move(sdl);
            break;
        }
        case Presentation::Offscreen:
            backend =
                engine::render::SdlBackend::createOffscreen(kReferenceWidth, kReferenceHeight, log);
            if (!backend) return nullptr;
            break;
        case Presentation::Hidden:
            backend =
                std::make_unique<engine::render::NullBackend>(kReferenceWidth, kReferenceHeight);
            break;
    }

    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<EngineSystems> systems(new EngineSystems(world));
    // Stays null for offscreen runs too, although they also draw through an SdlBackend: window()
    // answers only for a real window.
    systems->window_ = window;
    systems->audio = how == Presentation::Window ? engine::audio::AudioSystem::withDevice(resources)
                                                 : engine::audio::AudioSystem::silent(resources);
    systems->renderer = std::make_unique<engine::render::Renderer>(world, std::move(backend));
    // A hidden run keeps its renderer in the world with drawing turned off, so the same systems
    // are registered as in a drawn run.
    systems->renderer->setDrawing(how != Presentation::Hidden);
    // Input uses the renderer as its mapper, so this has to follow the renderer's creation.
    systems->input.setMapper(systems->renderer.get());
    systems->canvases.setScreenSize({kReferenceWidth, kReferenceHeight});

    // This order is the frame order. The destructor's list mirrors it backwards, so a system added
    // here needs its place there as well.
    world.addSystem(&systems->input);
    world.addSystem(&systems->canvases);
    world.addSystem(&systems->uiInput);
    world.addSystem(&systems->physics);
    world.addSystem(&systems->tweens);
    world.addSystem(systems->audio.get());
    world.addSystem(systems->renderer.get());
    return systems;
}

// Runs before the members are destroyed, so the world has let go of each system by the time its
// memory goes. The null test covers audio and renderer, which are empty until create() fills them.
EngineSystems::~EngineSystems() {
    for (engine::WorldSystem* s : std::initializer_list<engine::WorldSystem*>{
             renderer.get(), audio.get(), &tweens, &physics, &uiInput, &canvases, &input}) {
        if (s) world_.removeSystem(s);
    }
}

}  // namespace app
