#include <gtest/gtest.h>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/sprite_view.h"

namespace {

using engine::Color;
using engine::render::SdlBackend;

constexpr const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect x="0" y="0" width="100" height="100" fill="#ffffff"/>
</svg>)";

// A surface that skips frames as a window does, so the rule can be seen without a
// display: what it draws, it draws; what it leaves, looked just like the frame shown.
struct StillScene {
    testing_support::TestWorld t;
    SdlBackend* sdl = nullptr;
    std::unique_ptr<engine::render::Renderer> renderer;
    engine::render::SpriteView* square = nullptr;

    StillScene() {
        t.assets.write("Sprites/square.svg", kSquare);
        auto backend = SdlBackend::createOffscreen(120, 200, t.log);
        if (!backend) return;
        sdl = backend.get();
        sdl->setSkipUnchangedFrames(true);
        renderer = std::make_unique<engine::render::Renderer>(*t.world, std::move(backend));
        t.world->addSystem(renderer.get());
        auto* camera = t.world->createNode("Camera")->add<engine::render::Camera>();
        camera->setBackground(Color::white());
        auto* n = t.world->createNode("Square");
        square = n->add<engine::render::SpriteView>();
        square->setSpritePath("Sprites/square");
        square->setColor(Color{0.2f, 0.4f, 1, 1});
    }
    ~StillScene() {
        if (renderer) t.world->removeSystem(renderer.get());
    }
    // Red channel of the middle pixel, as drawn last.
    int middleRed() {
        auto pixels = sdl->readPixels();
        return pixels ? pixels->at(60, 100)[0] : -1;
    }
};

TEST(UnchangedFrames, AStillPictureIsDrawnOnceAndAChangeAtOnce) {
    StillScene s;
    ASSERT_TRUE(s.sdl);
    s.t.frames(10);
    EXPECT_EQ(s.sdl->framesDrawn(), 1);

    // The smallest change counts: a tint, then a move of a hundredth of a unit.
    s.square->setColor(Color{1, 0.4f, 1, 1});
    s.t.frames(1);
    EXPECT_EQ(s.sdl->framesDrawn(), 2);
    s.square->node().setPosition({0.01f, 0, 0});
    s.t.frames(3);
    EXPECT_EQ(s.sdl->framesDrawn(), 3);

    // Something switched off is a change too.
    s.square->setEnabled(false);
    s.t.frames(1);
    EXPECT_EQ(s.sdl->framesDrawn(), 4);
}

TEST(UnchangedFrames, TheLastFrameIsShownAgainAfterAWhileOrWhenAsked) {
    StillScene s;
    ASSERT_TRUE(s.sdl);
    s.t.frames(1 + SdlBackend::kMostFramesUnshown + 1);
    EXPECT_EQ(s.sdl->framesDrawn(), 2);
    s.sdl->showAgain();
    s.t.frames(1);
    EXPECT_EQ(s.sdl->framesDrawn(), 3);
}

TEST(UnchangedFrames, APictureReadBackIsTheCurrentFrame) {
    StillScene s;
    ASSERT_TRUE(s.sdl);
    s.t.frames(2);
    EXPECT_LT(s.middleRed(), 100);
    s.square->setColor(Color{1, 0.4f, 1, 1});
    bool saved = false;
    s.renderer->requestScreenshot(s.t.assets.path() / "shot.png", [&](bool ok) { saved = ok; });
    s.t.frames(1);
    EXPECT_TRUE(saved);
    EXPECT_GT(s.middleRed(), 200);
    EXPECT_TRUE(s.t.captured.lines().empty());
}

}  // namespace
