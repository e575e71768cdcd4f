#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/engine_components.h"
#include "engine/input/input_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_backend.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/ui_input.h"
#include "temp_dir.h"

namespace {

// The interface test scene from the shipped assets, drawn offscreen at the reference
// resolution. Set INKFLOW_SHOTS to a folder to keep the picture.
TEST(UiSandbox, LoadsAndDrawsTheWholeInterfaceIntoAPng) {
    testing_support::TempDir scratch;
    engine::CapturedLog captured;
    engine::Logger log{captured.sink()};
    engine::ManualClock clock;
    engine::Random random{7};
    engine::Resources resources{INKFLOW_ASSETS_DIR, log};
    engine::ComponentRegistry registry;
    engine::registerEngineComponents(registry);
    engine::World world(engine::Services{log, clock, random, resources}, registry);
    engine::input::InputSystem input;
    engine::ui::CanvasSystem canvases;
    engine::ui::UiInput routing;
    world.addSystem(&input);
    world.addSystem(&canvases);
    world.addSystem(&routing);
    auto backend = engine::render::SdlBackend::createOffscreen(750, 1334, log);
    ASSERT_TRUE(backend);
    engine::render::Renderer renderer(world, std::move(backend));
    world.addSystem(&renderer);

    ASSERT_TRUE(world.loadSceneNow("UiSandbox"));
    ASSERT_TRUE(world.find("Canvas/DialogRoot"));
    world.frame(1.0 / 60);
    const char* shots = std::getenv("INKFLOW_SHOTS");
    auto file = (shots ? std::filesystem::path(shots) : scratch.path()) / "ui_sandbox.png";
    bool saved = false;
    renderer.requestScreenshot(file, [&](bool ok) { saved = ok; });
    world.frame(1.0 / 60);
    ASSERT_TRUE(saved);

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, 750);
    EXPECT_EQ(rgba->h, 1334);
    auto pixel = [rgba](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    };
    std::set<uint32_t> colours;
    for (int y = 0; y < rgba->h; y += 3) {
        for (int x = 0; x < rgba->w; x += 3) colours.insert(pixel(x, y));
    }
    // Cream paper, wood, green buttons, gold, outlines and anti-aliased text.
    EXPECT_GT(colours.size(), 500u);

    // The Chinese title has dark strokes in its rectangle.
    auto title = canvases.screenRectOf(*world.find("Canvas/TitleChinese"));
    ASSERT_TRUE(title);
    int dark = 0;
    for (int y = static_cast<int>(title->y); y < static_cast<int>(title->y + title->height); ++y) {
        for (int x = static_cast<int>(title->x); x < static_cast<int>(title->x + title->width);
             ++x) {
            uint32_t c = pixel(x, y);
            dark += ((c >> 16) & 0xff) < 110 && ((c >> 8) & 0xff) < 90;
        }
    }
    EXPECT_GT(dark, 2000);
    SDL_FreeSurface(rgba);

    // The scene also carries the game's own panel components, which the engine alone does
    // not know; anything else in the log is a fault.
    for (const auto& line : captured.lines()) {
        if (line.text.find("unknown component type") == std::string::npos)
            ADD_FAILURE() << line.text;
    }
    world.clear();
    world.removeSystem(&renderer);
    world.removeSystem(&routing);
    world.removeSystem(&canvases);
    world.removeSystem(&input);
}

}  // namespace
