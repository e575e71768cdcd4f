/*
 * Draws real pixels through SDL and checks their colours, mostly on an offscreen surface and once
 * in a hidden window. A scene joins a test world, the SDL backend, a renderer and a camera; a test
 * adds sprites or lines, runs frames, then reads pixels back or loads the saved PNG. Environment
 * variables steer which video driver SDL picks, so tests that change them declare guards before
 * the backend, and the old values return only after it is gone.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/line_strip.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/sprite_view.h"

namespace {

using engine::Color;
using engine::render::Camera;
using engine::render::Renderer;
using engine::render::SdlBackend;

// White, so a tinted sprite shows its tint unchanged. Its 100 pixels come to one world unit in the
// checks below.
constexpr const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect x="0" y="0" width="100" height="100" fill="#ffffff"/>
</svg>)";

// Puts an environment variable back as it was when the test ends.
class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied because the pointer from getenv may go stale once the variable is
        // changed.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    // Empty when the variable was not set at all, which differs from being set to an empty text.
    std::optional<std::string> old_;
};

// sdl points into the backend the renderer owns. When no backend can be made, sdl, renderer and
// camera stay null, so a test asserts on sdl before using them.
struct Scene {
    testing_support::TestWorld t;
    SdlBackend* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;

    Scene(int width, int height) {
        t.assets.write("Sprites/square.svg", kSquare);
        auto backend = SdlBackend::createOffscreen(width, height, t.log);
        if (!backend) return;
        sdl = backend.get();
        renderer = std::make_unique<Renderer>(*t.world, std::move(backend));
        t.world->addSystem(renderer.get());
        camera = t.world->createNode("Camera")->add<Camera>();
        // Half the view's height in world units: 12 units fit from top to bottom, whatever the
        // surface's width.
        camera->setSize(6);
        camera->setBackground(Color::white());
    }
    ~Scene() {
        if (renderer) t.world->removeSystem(renderer.get());
    }
    engine::render::SpriteView* square(const std::string& name, Color tint, engine::Vec2 at) {
        auto* n = t.world->createNode(name);
        n->setPosition({at, 0});
        auto* v = n->add<engine::render::SpriteView>();
        v->setSpritePath("Sprites/square");
        v->setColor(tint);
        return v;
    }
    // Reads the last drawn frame, so run one first and pass a point inside the camera's view. The
    // position is cut to whole pixels; the bytes come back as red, green, blue, alpha.
    std::array<uint8_t, 4> pixelAtWorld(engine::Vec2 world) {
        auto pixels = sdl->readPixels();
        engine::Vec2 p = camera->worldToScreen(world);
        const uint8_t* c = pixels->at(static_cast<int>(p.x), static_cast<int>(p.y));
        return {c[0], c[1], c[2], c[3]};
    }
};

class Headless : public ::testing::TestWithParam<const char*> {};

TEST_P(Headless, DrawsASpriteAndALineIntoAPngOfTheSurfaceSize) {
    EnvGuard driver("SDL_VIDEODRIVER"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (GetParam()) {
        setenv("SDL_VIDEODRIVER", GetParam(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }

    Scene s(300, 534);
    ASSERT_TRUE(s.sdl) << (s.t.captured.lines().empty() ? "" : s.t.captured.lines()[0].text);
    s.square("Square", Color{0.2f, 0.4f, 1, 1}, {-2, 2});
    auto* line = s.t.world->createNode("Stroke")->add<engine::render::LineStrip>();
    line->setPoints({{-3, -3}, {0, -2}, {3, -3}});
    line->setWidth(0.3f);
    line->setColor(Color{1, 0, 0, 1});

    auto file = s.t.assets.path() / "out" / "frame.png";
    bool saved = false;
    s.t.frames(2);
    // The picture is taken during the next frame, and the callback writes to a local that must
    // still exist then.
    s.renderer->requestScreenshot(file, [&](bool ok) { saved = ok; });
    s.t.frames(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "offscreen drawing must not start video";

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // RGBA32 puts the bytes in red, green, blue, alpha order on any machine, whatever format the
    // PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, 300);
    EXPECT_EQ(rgba->h, 534);
    int blue = 0, red = 0, other = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel.
        auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + x * 4;
            // White is background. The square's tint (0.2, 0.4, 1) comes out near (51, 102, 255)
            // and counts as blue. The blue count may miss 44.5 x 44.5 = 1980 by 178, which is one
            // pixel along each side.
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            if (p[0] < 60 && p[2] > 240) {
                ++blue;
            } else if (p[0] > 240 && p[1] < 30 && p[2] < 30) {
                ++red;
            } else {
                ++other;
            }
        }
    }
    SDL_FreeSurface(rgba);
    // One world unit is 534 / 12 = 44.5 pixels: the square is about 44 x 44.
    EXPECT_NEAR(blue, 44.5 * 44.5, 44.5 * 4);
    // The line is 6.3 units long and 13 pixels wide, minus its soft edges.
    EXPECT_GT(red, 200);
    EXPECT_GT(other, 0) << "soft edges blend into the background";
    EXPECT_LT(other, red);
    EXPECT_EQ(s.t.captured.lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(VideoDriver, Headless, ::testing::Values(nullptr, "dummy"),
                         [](const auto& info) {
                             return std::string(info.param ? info.param : "unset");
                         });

struct Overlap {
    std::string title;
    int redLayer, redOrder;
    float redZ;
    int blueLayer, blueOrder;
    float blueZ;
    bool redFirst;  // created first
    bool redWins;
};

void PrintTo(const Overlap& c, std::ostream* os) {
    *os << c.title;
}

class OffscreenOrder : public ::testing::TestWithParam<Overlap> {};

// Both quads are one unit wide and centred 0.3 either side of the middle: red spans -0.8 to 0.2,
// blue -0.2 to 0.8. The sampled point (0, 0) lies in the shared strip, and as both colours are
// opaque it shows only the one drawn last.
TEST_P(OffscreenOrder, TheLaterDrawnQuadOwnsTheOverlap) {
    const Overlap& c = GetParam();
    Scene s(120, 200);
    ASSERT_TRUE(s.sdl);
    auto make = [&](bool red) {
        auto* v = s.square(red ? "Red" : "Blue", red ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1},
                           red ? engine::Vec2{-0.3f, 0} : engine::Vec2{0.3f, 0});
        v->setSortingLayer(red ? c.redLayer : c.blueLayer);
        v->setOrder(red ? c.redOrder : c.blueOrder);
        v->node().setPosition({v->node().position().xy(), red ? c.redZ : c.blueZ});
    };
    make(c.redFirst);
    make(!c.redFirst);
    s.t.frames(1);
    auto p = s.pixelAtWorld({0, 0});
    if (c.redWins) {
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[2], 0);
    } else {
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[2], 255);
    }
}

// In lower_order, layer_over_order and nearer_z the winner was created first, so creation order
// alone would give the wrong answer. A lower z is nearer.
INSTANTIATE_TEST_SUITE_P(Cases, OffscreenOrder,
                         ::testing::Values(Overlap{"higher_order", 0, 2, 0, 0, 1, 0, false, true},
                                           Overlap{"lower_order", 0, 1, 0, 0, 2, 0, false, false},
                                           Overlap{"layer_over_order", 1, -5, 0, 0, 5, 0, true,
                                                   true},
                                           Overlap{"nearer_z", 0, 0, -1, 0, 0, 1, true, true},
                                           Overlap{"created_later", 0, 0, 0, 0, 0, 0, false, true}),
                         [](const auto& info) { return info.param.title; });

// The magnifier's view is 0.4 units high and, with a square target, as wide: the 0.1 dot takes 16
// of 64 pixels. On a lens spanning -1 to 1 that is -0.25 to 0.25, so (0, 0) is red and (0.85,
// 0.85) green.
TEST(Offscreen, MagnifierTextureShowsAZoomedViewOnTheScreen) {
    Scene s(200, 356);
    ASSERT_TRUE(s.sdl);
    s.camera->setCullingMask(~(1u << 8));
    // A small red dot the magnifier looks at; the main camera sees it too (it is tiny).
    auto* dot = s.square("Dot", Color{1, 0, 0, 1}, {3, 3});
    dot->setSize({0.1f, 0.1f});
    auto* magnifier = s.t.world->createNode("Magnifier")->add<Camera>();
    magnifier->node().setPosition({3, 3, -10});
    magnifier->setSize(0.2f);
    magnifier->setTargetSize(64, 64);
    // Layer 0 only, which keeps the lens on layer 8 out of the picture it shows.
    magnifier->setCullingMask(1u << 0);
    magnifier->setBackground(Color{0, 1, 0, 1});
    // The lens: shows the magnifier's image in the middle of the screen, on its own layer.
    auto* lensNode = s.t.world->createNode("Lens");
    lensNode->setLayer(8);
    auto* lens = lensNode->add<engine::render::SpriteView>();
    lens->setSize({2, 2});
    s.camera->setCullingMask(0xffffffffu);

    // The target texture is there once a frame has been drawn, so the lens gets it afterwards and
    // a second frame shows it.
    s.t.frames(1);
    ASSERT_TRUE(magnifier->targetTexture());
    lens->setTexture(magnifier->targetTexture());
    s.t.frames(1);
    // The dot (a quarter of the lens' view across) fills the lens' middle; green around it.
    auto middle = s.pixelAtWorld({0, 0});
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[1], 50);
    auto rim = s.pixelAtWorld({0.85f, 0.85f});
    EXPECT_LT(rim[0], 50);
    EXPECT_GT(rim[1], 200);
}

}  // namespace

namespace {

// The window kind on SDL's dummy video driver: the same drawing code, no display needed.
TEST(WindowBackend, OpensOnTheDummyDriverAndDrawsAtTheWindowSize) {
    EnvGuard driver("SDL_VIDEODRIVER");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing_support::TestWorld t;
    engine::render::WindowOptions options;
    options.width = 180;
    options.height = 320;
    options.hidden = true;
    auto backend = SdlBackend::openWindow(options, t.log);
    ASSERT_TRUE(backend) << (t.captured.lines().empty() ? "" : t.captured.lines()[0].text);
    EXPECT_TRUE(backend->window());
    EXPECT_FALSE(backend->isOffscreen());
    EXPECT_EQ(backend->outputRect(), (engine::render::PixelRect{0, 0, 180, 320}));
    {
        // The inner block ends the renderer, and with it the backend and window, before the final
        // check that video has stopped.
        Renderer renderer(*t.world, std::move(backend));
        t.world->addSystem(&renderer);
        auto* camera = t.world->createNode("Camera")->add<Camera>();
        camera->setBackground(Color{0, 0.5f, 0, 1});
        bool saved = false;
        renderer.requestScreenshot(t.assets.path() / "window.png", [&](bool ok) { saved = ok; });
        t.frames(1);
        EXPECT_TRUE(saved);
        t.world->removeSystem(&renderer);
        t.world->clear();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "closing the window stops video again";
}

}  // namespace
