/*
 * Checks how interface drawing and the renderer fit together. One test reads pixels to see a
 * canvas painted over a camera's picture; the other uses a null backend to follow the output size
 * into the canvas system and on to the size of an icon's quad. The renderer also supplies the
 * canvas system's metrics, so the order in which the two are added, removed and destroyed matters.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "ui_screen.h"

namespace {

using ui_drawing_testing::UiScreen;

TEST(UiOverCameras, InterfaceIsDrawnOverTheCameraPicture) {
    UiScreen s(200, 100);
    ASSERT_TRUE(s.sdl);
    s.t.world->createNode("Camera")->add<engine::render::Camera>()->setBackground(
        engine::Color{1, 0, 0, 1});
    s.build(R"({"name": "Canvas",
      "components": [{"type": "Canvas", "referenceResolution": [200, 100]}],
      "children": [{"name": "Left", "components": [
        {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 1, 0, 1]}]}]})");
    s.draw();
    EXPECT_EQ(s.at(50, 50), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    // The image is anchored to the left half only, so here the camera's red background shows.
    EXPECT_EQ(s.at(150, 50), (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

// The renderer keeps the canvas system's screen the size of what it draws on, and is its
// metrics from the moment it is made until it goes.
TEST(UiOverCameras, CanvasSystemGetsTheOutputSizeAndTheMetrics) {
    testing_support::TestWorld t;
    engine::registerEngineComponents(t.registry);
    engine::ui::CanvasSystem canvases;
    // The renderer is handed only the world, so the canvas system has to be in it already to be
    // given its metrics.
    t.world->addSystem(&canvases);
    t.assets.write("Sprites/wide.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40"/>)");
    auto backend = std::make_unique<engine::render::NullBackend>(540, 960);
    auto* null = backend.get();
    auto renderer = std::make_unique<engine::render::Renderer>(*t.world, std::move(backend));
    t.world->addSystem(renderer.get());
    EXPECT_EQ(canvases.metrics(), &renderer->uiDrawing());

    auto* canvas = t.world->instantiate(nlohmann::json::parse(R"({"name": "Canvas",
      "components": [{"type": "Canvas"}],
      "children": [{"name": "Icon", "components": [{"type": "RectLayout"},
        {"type": "Image", "path": "Sprites/wide"}]}]})"),
                                        nullptr, "test");
    auto* icon = canvas->find("Icon");
    // Works before any frame has run; the size is the art's own 120 x 40.
    EXPECT_TRUE(icon->get<engine::ui::Image>()->setNativeSize());
    EXPECT_EQ(icon->get<engine::ui::RectLayout>()->sizeDelta(), (engine::Vec2{120, 40}));

    t.frames(1);
    EXPECT_EQ(canvases.screenSize(), (engine::Vec2{540, 960}));
    null->setOutputSize(1080, 1920);
    t.frames(1);
    EXPECT_EQ(canvases.screenSize(), (engine::Vec2{1080, 1920}));
    // The 120 x 40 icon at the canvas's 1.44 pixels per unit.
    ASSERT_FALSE(null->draws().empty());
    const auto& quad = null->draws().back().vertices;
    ASSERT_EQ(quad.size(), 4u);
    // Corners 0 to 1 span the width, 172.8 pixels, and 1 to 2 the height, 57.6.
    EXPECT_NEAR(quad[1].position.x - quad[0].position.x, 120 * 1.44f, 0.01f);
    EXPECT_NEAR(quad[2].position.y - quad[1].position.y, 40 * 1.44f, 0.01f);

    t.world->removeSystem(renderer.get());
    renderer.reset();
    EXPECT_EQ(canvases.metrics(), nullptr);
    // The canvas system is a local that dies before t, so the nodes are cleared and the system
    // removed while both still exist.
    t.world->clear();
    t.world->removeSystem(&canvases);
}

}  // namespace
