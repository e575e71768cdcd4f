/*
 * Checks how a portrait layout is fitted into a window of another shape, with bars on the sides
 * left over, and how pointer positions are mapped back. LetterboxedWindow opens a hidden window on
 * SDL's dummy driver with a green camera and a white square, so the bars, the background and the
 * world's origin each have their own colour. Tests compare the computed rectangles first, then run
 * a frame and read the window's surface. Colours are compared exactly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/sprite_view.h"

namespace {

using engine::Color;
using engine::render::Camera;
using engine::render::PixelRect;
using engine::render::Renderer;
using engine::render::SdlBackend;

constexpr const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect x="0" y="0" width="100" height="100" fill="#ffffff"/>
</svg>)";

// SDL's dummy video driver for one test: real windows with pixels in memory, no display.
class DummyVideo {
  public:
    DummyVideo() {
        // The value is copied into a string because the setenv call below may invalidate the
        // pointer getenv returned.
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) old_ = v;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideo() {
        // An optional keeps "was not set" apart from "was set to an empty string", so the
        // environment goes back to exactly what it was.
        if (old_) {
            setenv("SDL_VIDEODRIVER", old_->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

  private:
    std::optional<std::string> old_;
};

// A portrait layout's aspect in a window, a green camera and a white square in the middle.
struct LetterboxedWindow {
    // Declared first, so the driver is chosen before a window is opened and the variable is
    // restored after the renderer, which owns the backend, has been destroyed.
    DummyVideo video;
    testing_support::TestWorld t;
    SdlBackend* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
    Color bar{0.2f, 0, 0.2f, 1};

    // If the window cannot be opened, sdl, renderer and camera stay null and the tests stop at
    // their assertion on sdl.
    LetterboxedWindow(int width, int height) {
        t.assets.write("Sprites/square.svg", kSquare);
        engine::render::WindowOptions options;
        options.width = width;
        options.height = height;
        options.contentWidth = 750;
        options.contentHeight = 1334;
        options.barColor = bar;
        options.hidden = true;
        auto backend = SdlBackend::openWindow(options, t.log);
        if (!backend) return;
        sdl = backend.get();
        renderer = std::make_unique<Renderer>(*t.world, std::move(backend));
        t.world->addSystem(renderer.get());
        camera = t.world->createNode("Camera")->add<Camera>();
        camera->setSize(5);
        camera->setBackground(Color{0, 1, 0, 1});
        auto* square = t.world->createNode("Square")->add<engine::render::SpriteView>();
        square->setSpritePath("Sprites/square");
    }
    // The renderer leaves the world before its unique_ptr destroys it, which keeps the world from
    // holding a pointer to a dead system.
    ~LetterboxedWindow() {
        if (renderer) t.world->removeSystem(renderer.get());
        t.world->clear();
    }

    // What the window shows at (x, y) of its pixels, after the frame was drawn.
    std::array<uint8_t, 3> windowPixel(int x, int y) {
        // Fetched on every call, because SDL invalidates a window's surface when the window is
        // resized, as one test here does.
        SDL_Surface* surface = SDL_GetWindowSurface(sdl->window());
        Uint32 value = 0;
        // pitch is the length of a row in bytes and can exceed width times pixel size, so rows are
        // stepped by pitch.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        // Copies just the bytes one pixel has in this format into a zeroed value, without assuming
        // four bytes or an aligned address.
        std::memcpy(&value, row + x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        std::array<uint8_t, 3> rgb{};
        SDL_GetRGB(value, surface->format, &rgb[0], &rgb[1], &rgb[2]);
        return rgb;
    }
    std::array<uint8_t, 3> barRgb() const { return {bar.r8(), bar.g8(), bar.b8()}; }
};

constexpr std::array<uint8_t, 3> kGreen{0, 255, 0};
constexpr std::array<uint8_t, 3> kWhite{255, 255, 255};

// Goes through a wide and then a tall window with the same backend, so values kept from the first
// size would show up as wrong rectangles or colours after the resize.
TEST(WindowLetterbox, DrawsTheLayoutCentredWithBarsAndFollowsAResize) {
    LetterboxedWindow w(400, 300);
    ASSERT_TRUE(w.sdl) << (w.t.captured.lines().empty() ? "" : w.t.captured.lines()[0].text);
    // 300 * 750 / 1334 = 168.7 wide, centred: bars left and right.
    EXPECT_EQ(w.sdl->contentRect(), (PixelRect{115, 0, 169, 300}));
    // contentRect is placed within the window, while outputRect has the same size but starts at 0,
    // 0.
    EXPECT_EQ(w.sdl->outputRect(), (PixelRect{0, 0, 169, 300})) << "drawing starts at its corner";
    w.t.frames(1);
    // The content covers columns 115 to 283, so 20 and 390 lie in the bars and 120 and 280 just
    // inside the content.
    EXPECT_EQ(w.windowPixel(20, 150), w.barRgb());
    EXPECT_EQ(w.windowPixel(390, 150), w.barRgb());
    EXPECT_EQ(w.windowPixel(120, 5), kGreen) << "the camera's background fills the content";
    EXPECT_EQ(w.windowPixel(280, 295), kGreen);
    EXPECT_EQ(w.windowPixel(115 + 84, 150), kWhite) << "the world's origin in the content's middle";
    // A read-back picture holds the content without the bars: 169 wide, not 400.
    auto shot = w.sdl->readPixels();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 169);
    EXPECT_EQ(shot->height, 300);

    // Now tall: 300 * 1334 / 750 = 533.6 high, bars above and below.
    SDL_SetWindowSize(w.sdl->window(), 300, 800);
    // 533.6 rounds to 534, and (800 - 534) / 2 puts the top at 133. This is asserted before the
    // next frame, so the rectangle must follow the window's size without a draw.
    EXPECT_EQ(w.sdl->contentRect(), (PixelRect{0, 133, 300, 534}));
    w.t.frames(1);
    EXPECT_EQ(w.windowPixel(150, 60), w.barRgb());
    EXPECT_EQ(w.windowPixel(150, 740), w.barRgb());
    EXPECT_EQ(w.windowPixel(5, 140), kGreen);
    EXPECT_EQ(w.windowPixel(150, 133 + 267), kWhite);
    // The square keeps its shape: as wide as it is high in window pixels.
    int across = 0, down = 0;
    // Row 400 is the middle of the content, 133 + 267, and column 150 in the next loop is the
    // middle of the width, so both counts run through the square's centre.
    for (int x = 0; x < 300; ++x) across += w.windowPixel(x, 400) == kWhite;
    for (int y = 133; y < 667; ++y) down += w.windowPixel(150, y) == kWhite;
    EXPECT_GT(across, 20);
    EXPECT_NEAR(across, down, 2);

    // The pointer goes through the same rectangle.
    auto inBar = w.sdl->pointerToContent({150, 60});
    // Row 60 is above the content's top at 133, so the point is reported as outside and its
    // position is clamped to row 0.
    EXPECT_FALSE(inBar.inside);
    EXPECT_EQ(inBar.position, (engine::Vec2{150, 0}));
    auto inside = w.sdl->pointerToContent({150, 400});
    EXPECT_TRUE(inside.inside);
    // Window row 400 minus the top bar of 133 gives 267, half of 534, which is why the world
    // position below is the origin.
    EXPECT_EQ(inside.position, (engine::Vec2{150, 267}));
    EXPECT_NEAR(w.renderer->screenToWorld(inside.position).x, 0, 0.05f);
    EXPECT_NEAR(w.renderer->screenToWorld(inside.position).y, 0, 0.05f);
}

// SDL calls a bound texture's size the output size; a texture camera (the magnifier)
// drawing first must not shrink what the screen camera draws after it.
TEST(WindowLetterbox, ATextureCameraBeforeTheScreenLeavesTheScreenItsSize) {
    LetterboxedWindow w(400, 300);
    ASSERT_TRUE(w.sdl);
    auto* lens = w.t.world->createNode("Lens")->add<Camera>();
    lens->setTargetSize(32, 32);
    // The depth of -1 is what puts the lens ahead of the screen camera, the order this case
    // depends on.
    lens->setDepth(-1);
    w.t.frames(1);
    // Confirms that the lens really drew; otherwise the pixel checks would pass without testing
    // anything.
    EXPECT_EQ(w.renderer->stats().cameras, 2);
    EXPECT_EQ(w.windowPixel(120, 5), kGreen) << "the screen camera fills the whole content";
    EXPECT_EQ(w.windowPixel(280, 295), kGreen);
    EXPECT_EQ(w.windowPixel(115 + 84, 150), kWhite);
    EXPECT_EQ(w.windowPixel(20, 150), w.barRgb());
}

// No width or height is given here, so the window's size has to come from displayFraction and the
// usable bounds. The window's real geometry is then compared with what fitWindow computes from the
// same numbers.
TEST(WindowLetterbox, FirstWindowFitsTheDisplaysUsableArea) {
    DummyVideo video;
    testing_support::TestWorld t;
    engine::render::WindowOptions options;
    options.contentWidth = 750;
    options.contentHeight = 1334;
    options.displayFraction = 0.9;
    options.hidden = true;
    auto backend = SdlBackend::openWindow(options, t.log);
    ASSERT_TRUE(backend);
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    PixelRect expected =
        engine::render::fitWindow({usable.x, usable.y, usable.w, usable.h}, 750, 1334, 0.9);
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(backend->window(), &width, &height);
    SDL_GetWindowPosition(backend->window(), &x, &y);
    EXPECT_EQ((PixelRect{x, y, width, height}), expected);
    // The height is the limiting side when the display is wider in proportion than 750 to 1334;
    // one pixel is left for rounding.
    EXPECT_NEAR(height, usable.h * 0.9, 1.0);
    EXPECT_EQ(backend->contentRect(), (PixelRect{0, 0, width, height})) << "no bars at first";
}

// No layout shape is involved offscreen, so both rectangles are the full surface at 0, 0.
TEST(WindowLetterbox, OffscreenSurfacesKeepTheirWholeSize) {
    testing_support::TestWorld t;
    auto backend = SdlBackend::createOffscreen(750, 1334, t.log);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->contentRect(), (PixelRect{0, 0, 750, 1334}));
    EXPECT_EQ(backend->outputRect(), (PixelRect{0, 0, 750, 1334}));
}

}  // namespace
