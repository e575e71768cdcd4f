/*
 * Checks how a camera maps screen pixels to world units and back, which layers it sees, and which
 * camera of a world counts as the main one. The conversions depend on the size, the node's
 * position, and the output, viewport or texture target that sets the pixel area. Expected values
 * are worked out from those inputs, and round trips in both directions confirm that the two
 * conversions undo each other.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "../test_world.h"
#include "engine/core/node.h"

namespace {

using engine::Vec2;
using engine::render::Camera;

// width and height are in pixels; size is half the visible height in world units, so size 6 shows
// 12 units from top to bottom.
struct Screen {
    const char* name;
    float width, height;
    float size;
    Vec2 position;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name << " (" << s.width << "x" << s.height << " size " << s.size << ")";
}

class CameraConversion : public ::testing::TestWithParam<Screen> {};

TEST_P(CameraConversion, ScreenAndWorldRoundTripAndEdgesMatchTheSize) {
    const Screen s = GetParam();
    testing_support::TestWorld t;
    engine::Node* node = t.world->createNode("Camera");
    node->setPosition({s.position, -10});
    auto* camera = node->add<Camera>();
    camera->setSize(s.size);
    camera->setOutputSize({s.width, s.height});

    // The half width follows from the size: 1080 / 1920 = 0.5625, times 6 gives 3.375, so the
    // first screen's top left is (-3.375, 6).
    float aspect = s.width / s.height;
    // Top left is up and to the left of the camera; y grows downwards on the screen.
    Vec2 topLeft = camera->screenToWorld({0, 0});
    EXPECT_NEAR(topLeft.x, s.position.x - s.size * aspect, 1e-4);
    EXPECT_NEAR(topLeft.y, s.position.y + s.size, 1e-4);
    Vec2 bottomRight = camera->screenToWorld({s.width, s.height});
    EXPECT_NEAR(bottomRight.x, s.position.x + s.size * aspect, 1e-4);
    EXPECT_NEAR(bottomRight.y, s.position.y - s.size, 1e-4);
    Vec2 middle = camera->worldToScreen(s.position);
    EXPECT_NEAR(middle.x, s.width / 2, 1e-3);
    EXPECT_NEAR(middle.y, s.height / 2, 1e-3);

    // The tolerance is wider than for world points because errors grow with the scale: at 1920 /
    // 12 = 160 pixels a unit, 0.00001 units is already 0.0016 pixels.
    for (Vec2 pixel : {Vec2{0, 0}, Vec2{13.5f, 1200}, Vec2{s.width - 1, 7}, Vec2{321, 654}}) {
        Vec2 back = camera->worldToScreen(camera->screenToWorld(pixel));
        EXPECT_NEAR(back.x, pixel.x, 2e-3);
        EXPECT_NEAR(back.y, pixel.y, 2e-3);
    }
    for (Vec2 world : {Vec2{0, 0}, Vec2{-2.5f, 4}, Vec2{1.25f, -5.75f}}) {
        Vec2 back = camera->screenToWorld(camera->worldToScreen(world));
        EXPECT_NEAR(back.x, world.x, 1e-4);
        EXPECT_NEAR(back.y, world.y, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CameraConversion,
    ::testing::Values(Screen{"FullHd", 1080, 1920, 6, {0, 0}},
                      Screen{"SmallPhone", 750, 1334, 6, {0, 0}},
                      Screen{"SmallPhoneZoomedInOffCentre", 750, 1334, 5.5f, {2, -1.5f}},
                      Screen{"FullHdZoomedOutOffCentre", 1080, 1920, 6.5f, {-3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, ViewportShrinksTheVisibleAreaAndTheSizeSetterAppliesAtOnce) {
    testing_support::TestWorld t;
    auto* camera = t.world->createNode("Camera")->add<Camera>();
    camera->setOutputSize({1000, 2000});
    camera->setSize(5);
    // 2000 pixels over 2 * 5 units; doubling the size below halves the scale.
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 200);
    camera->setSize(10);  // a size the game works out from the level's bounds
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 100);

    // The lower half of the screen: the camera's centre is the middle of that half.
    camera->setViewport({0, 0.5f, 1, 0.5f});
    // The viewport is in fractions of the output, with y counted from the top: it covers rows 1000
    // to 2000, so the middle is 1500. Its 1000 rows over 20 units give the 50 below.
    Vec2 centre = camera->worldToScreen({0, 0});
    EXPECT_NEAR(centre.x, 500, 1e-3);
    EXPECT_NEAR(centre.y, 1500, 1e-3);
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 50);
}

TEST(Camera, TextureCameraMeasuresItsOwnTarget) {
    testing_support::TestWorld t;
    auto* camera = t.world->createNode("Magnifier")->add<Camera>();
    camera->setOutputSize({750, 1334});
    camera->setSize(1.2f);
    camera->setTargetSize(240, 240);
    EXPECT_TRUE(camera->rendersToTexture());
    // 240 / 2.4 = 100. Measured by the output height of 1334 it would be about 556, so this shows
    // the target replaces the output size.
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 100);
    Vec2 corner = camera->screenToWorld({0, 0});
    EXPECT_NEAR(corner.x, -1.2f, 1e-5);
    EXPECT_NEAR(corner.y, 1.2f, 1e-5);
}

TEST(Camera, CullingMaskFollowsLayersFromData) {
    testing_support::TestWorld t;
    auto* camera = t.world->createNode("Camera")->add<Camera>();
    EXPECT_TRUE(camera->seesLayer(0));
    EXPECT_TRUE(camera->seesLayer(31));
    camera->configure(nlohmann::json::parse(R"({"layers": [0, 5], "size": 5.5})"));
    EXPECT_TRUE(camera->seesLayer(0));
    EXPECT_TRUE(camera->seesLayer(5));
    EXPECT_FALSE(camera->seesLayer(1));
    // One past the highest layer, 31. It must be refused, not wrap round to layer 0, which this
    // camera does see.
    EXPECT_FALSE(camera->seesLayer(32));
    EXPECT_FLOAT_EQ(camera->size(), 5.5f);
}

TEST(Camera, MainIsTheTaggedCameraElseTheLowestScreenDepth) {
    testing_support::TestWorld t;
    // A world without cameras gives null, so callers have to check.
    EXPECT_EQ(Camera::main(*t.world), nullptr);

    auto* magnifier = t.world->createNode("Magnifier")->add<Camera>();
    magnifier->setDepth(-5);
    // Drawing to a texture rules this camera out although its depth of -5 is the lowest; the scene
    // at 1 then wins over the overlay at 3.
    magnifier->setTargetSize(128, 128);
    auto* overlay = t.world->createNode("Overlay")->add<Camera>();
    overlay->setDepth(3);
    auto* scene = t.world->createNode("Scene")->add<Camera>();
    scene->setDepth(1);
    EXPECT_EQ(Camera::main(*t.world), scene);

    // The tag outranks depth, but only while the node is active: once it is switched off, the
    // choice falls back to the lowest depth.
    overlay->node().setTag(Camera::kMainTag);
    EXPECT_EQ(Camera::main(*t.world), overlay);
    overlay->node().setActive(false);
    EXPECT_EQ(Camera::main(*t.world), scene);
}

}  // namespace
