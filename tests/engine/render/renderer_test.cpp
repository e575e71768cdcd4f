/*
 * Checks which cameras and drawables the renderer handles, in what order and into which target,
 * without real graphics. Drawables that only note their node's name show the drawing order, while
 * the null backend keeps draws, fills and presented frames for inspection. A shared fixture
 * registers the renderer as a system of a fresh world; tests add cameras and items, and those
 * about drawing run a frame before comparing.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/line_strip.h"
#include "engine/render/null_backend.h"

namespace {

using engine::Node;
using engine::render::Camera;
using engine::render::NullBackend;
using engine::render::Renderer;

// Notes down its name when drawn, and through which camera (by pixels per unit).
class Recorder : public engine::render::Drawable {
  public:
    explicit Recorder(std::vector<std::string>* out) : out_(out) {}
    void draw(engine::render::Painter&) override { out_->push_back(node().name()); }

  private:
    // Borrowed: the list must last as long as frames are run.
    std::vector<std::string>* out_;
};

struct RenderWorld {
    testing_support::TestWorld t;
    NullBackend* null = nullptr;
    std::unique_ptr<Renderer> renderer;
    // Grows with every draw through every camera and is not cleared between frames.
    std::vector<std::string> drawn;

    RenderWorld() {
        auto backend = std::make_unique<NullBackend>(750, 1334);
        null = backend.get();
        renderer = std::make_unique<Renderer>(*t.world, std::move(backend));
        t.world->addSystem(renderer.get());
    }
    // The renderer member is destroyed before the world, so it has to be unregistered first.
    ~RenderWorld() { t.world->removeSystem(renderer.get()); }

    Camera* camera(const std::string& name, int depth = 0) {
        auto* c = t.world->createNode(name)->add<Camera>();
        c->setDepth(depth);
        return c;
    }
    // layer and order set the sorting; nodeLayer is the separate layer that the cameras' culling
    // masks test.
    Recorder* item(const std::string& name, int layer, int order, float z = 0, int nodeLayer = 0) {
        Node* n = t.world->createNode(name);
        n->setLayer(nodeLayer);
        n->setPosition({0, 0, z});
        auto* r = n->add<Recorder>(&drawn);
        r->setSortingLayer(layer);
        r->setOrder(order);
        return r;
    }
};

struct Item {
    std::string name;
    int layer, order;
    float z;
};
struct SortCase {
    std::string title;
    std::vector<Item> items;  // in creation order
    std::vector<std::string> expected;
};

void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.title;
}

class DrawOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P(DrawOrder, FollowsLayerThenOrderThenDepthThenCreation) {
    RenderWorld w;
    w.camera("Main");
    for (const Item& i : GetParam().items) w.item(i.name, i.layer, i.order, i.z);
    w.t.frames(1);
    EXPECT_EQ(w.drawn, GetParam().expected);
}

// For layer and order a higher value is drawn later, on top. For z it is the other way round, so
// 3, 0, -2 is the drawing order there. Full ties keep creation order.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(
        SortCase{"order", {{"a", 0, 5, 0}, {"b", 0, -1, 0}, {"c", 0, 2, 0}}, {"b", "c", "a"}},
        SortCase{"layer_beats_order", {{"a", 1, -9, 0}, {"b", 0, 9, 0}}, {"b", "a"}},
        SortCase{"further_first",
                 {{"near", 0, 0, -2}, {"far", 0, 0, 3}, {"mid", 0, 0, 0}},
                 {"far", "mid", "near"}},
        SortCase{"creation",
                 {{"first", 0, 0, 0}, {"second", 0, 0, 0}, {"third", 0, 0, 0}},
                 {"first", "second", "third"}}),
    [](const auto& info) { return info.param.title; });

TEST(Renderer, CameraSeesOnlyTheLayersInItsMask) {
    RenderWorld w;
    Camera* main = w.camera("Main");
    // Bit 5 is off here and the only one on below: world (layer 0) goes to this camera and hud
    // (layer 5) to the other, which draws later for its depth of 10.
    main->setCullingMask(~(1u << 5));
    Camera* ui = w.camera("Ui", 10);
    ui->setCullingMask(1u << 5);
    ui->setClearsBackground(false);
    w.item("world", 0, 0, 0, 0);
    w.item("hud", 0, 0, 0, 5);
    w.t.frames(1);
    EXPECT_EQ(w.drawn, (std::vector<std::string>{"world", "hud"}));
    EXPECT_EQ(w.renderer->stats().cameras, 2);
    // The overlay camera keeps what the main one drew.
    EXPECT_EQ(w.null->fills().size(), 1u);
}

TEST(Renderer, TextureCamerasDrawFirstIntoTheirOwnTarget) {
    RenderWorld w;
    // By depth alone, -3 would go before 4; the camera with a texture must still draw first, so
    // that its picture is ready for the screen.
    Camera* main = w.camera("Main", -3);
    Camera* magnifier = w.camera("Magnifier", 4);
    magnifier->setTargetSize(200, 120);
    auto* line = w.t.world->createNode("Stroke")->add<engine::render::LineStrip>();
    line->setPoints({{-1, 0}, {1, 0}});

    w.t.frames(1);
    ASSERT_TRUE(magnifier->targetTexture());
    EXPECT_EQ(magnifier->targetTexture()->width(), 200);
    EXPECT_EQ(magnifier->targetTexture()->height(), 120);
    ASSERT_EQ(w.null->draws().size(), 2u);
    EXPECT_EQ(w.null->draws()[0].target, magnifier->targetTexture().get());
    // A null target is the screen.
    EXPECT_EQ(w.null->draws()[1].target, nullptr);
    ASSERT_EQ(w.null->fills().size(), 2u);
    EXPECT_EQ(w.null->fills()[0].area, (engine::render::PixelRect{0, 0, 200, 120}));
    EXPECT_EQ(w.null->fills()[1].area, (engine::render::PixelRect{0, 0, 750, 1334}));
    EXPECT_EQ(w.null->fills()[1].color, main->background());

    // The same texture is drawn into again next frame; a new size makes a new one.
    const engine::render::Texture* first = magnifier->targetTexture().get();
    w.t.frames(1);
    EXPECT_EQ(magnifier->targetTexture().get(), first);
    magnifier->setTargetSize(100, 100);
    w.t.frames(1);
    EXPECT_EQ(magnifier->targetTexture()->width(), 100);
}

TEST(Renderer, SkipsSwitchedOffThingsAndClearsWithoutCameras) {
    RenderWorld w;
    w.t.frames(1);
    // With no camera there is still one black fill, and the frame is presented.
    ASSERT_EQ(w.null->fills().size(), 1u);
    EXPECT_EQ(w.null->fills()[0].color, engine::Color::black());
    EXPECT_EQ(w.null->framesPresented(), 1);

    w.camera("Main");
    w.item("shown", 0, 0);
    // Two ways to be left out: the whole node inactive, or only the component disabled.
    w.item("hidden", 0, 0)->node().setActive(false);
    w.item("disabled", 0, 0)->setEnabled(false);
    w.t.frames(1);
    EXPECT_EQ(w.drawn, (std::vector<std::string>{"shown"}));
}

TEST(Renderer, MapsPointerThroughTheMainCameraAtTheBackendSize) {
    RenderWorld w;
    w.null->setOutputSize(1080, 1920);
    Camera* main = w.camera("Main");
    // Size is half the view's height, so the top row lies 6 above the camera's y of 2, at 8. The
    // screen's y runs downward. The mapping works without a frame having been drawn.
    main->setSize(6);
    main->node().setPosition({1, 2, -10});
    engine::Vec2 centre = w.renderer->screenToWorld({540, 960});
    EXPECT_NEAR(centre.x, 1, 1e-5);
    EXPECT_NEAR(centre.y, 2, 1e-5);
    engine::Vec2 top = w.renderer->screenToWorld({540, 0});
    EXPECT_NEAR(top.y, 8, 1e-5);
}

TEST(Renderer, ScreenshotOnABackendWithoutPixelsFailsCleanly) {
    RenderWorld w;
    w.camera("Main");
    // Starts as true, so false proves that the callback ran.
    bool result = true;
    w.renderer->requestScreenshot(w.t.assets.path() / "shot.png", [&](bool ok) { result = ok; });
    w.t.frames(1);
    EXPECT_FALSE(result);
    // A failed request is dropped rather than tried again next frame.
    EXPECT_FALSE(w.renderer->screenshotPending());
    EXPECT_EQ(w.t.captured.count("shot.png"), 1u);
}

}  // namespace
