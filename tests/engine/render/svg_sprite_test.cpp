/*
 * Follows a sprite from SVG text to pixels and draw calls: rasterising, reporting unusable files,
 * loading through the library with JSON sidecars, and picking a texture size for the scale on
 * screen. Files are written into the test world's assets before anything loads them, and
 * complaints are read back from its captured log. Tests with a renderer give it a null backend,
 * which records draws and counts textures, and take the renderer out of the world before it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "../test_world.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_textures.h"
#include "engine/render/sprite_view.h"
#include "engine/render/svg_image.h"

namespace {

using engine::render::Bitmap;
using engine::render::SpriteLibrary;
using engine::render::SpriteTextures;

// A 20 x 10 image: left half opaque red, right half empty apart from a half-clear green dot.
constexpr const char* kHalfRed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
  <rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
  <rect x="14" y="4" width="2" height="2" fill="#00ff00" fill-opacity="0.5"/>
</svg>)";

TEST(SvgImage, RasterisesAtTheAskedSizeWithStraightAlpha) {
    testing_support::TestWorld t;
    t.assets.write("Sprites/half.svg", kHalfRed);
    auto image = engine::render::SvgImage::load(t.assets.path() / "Sprites/half.svg", t.log);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size().x, 20);
    EXPECT_EQ(image->size().y, 10);

    // Twice the art's size, so the shapes' edges fall on whole pixels and both counts can be
    // exact.
    Bitmap b = image->rasterize(40, 20, t.log);
    ASSERT_EQ(b.width, 40);
    ASSERT_EQ(b.height, 20);
    int solid = 0, clear = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint8_t* p = b.at(x, y);
            if (x < 20 && p[0] == 255 && p[1] == 0 && p[2] == 0 && p[3] == 255) ++solid;
            // The dot at 14..16 by 4..6 in the art doubles to pixels 28..31 by 8..11. Those 16
            // pixels come off the right half's 400, leaving 384 clear.
            bool inDot = x >= 28 && x < 32 && y >= 8 && y < 12;
            if (x >= 20 && !inDot && p[3] == 0) ++clear;
        }
    }
    EXPECT_EQ(solid, 20 * 20);
    EXPECT_EQ(clear, 20 * 20 - 16);
    // Pixel (30, 10) is inside the dot. With colour multiplied by alpha, green would come out near
    // 128 instead of 255.
    const uint8_t* dot = b.at(30, 10);
    EXPECT_EQ(dot[1], 255) << "colour must not come out darkened by its alpha";
    EXPECT_NEAR(dot[3], 128, 1);
    EXPECT_TRUE(t.captured.lines().empty());
}

struct BrokenSvg {
    const char* name;
    const char* text;  // nullptr: no file at all
    // Part of the single log line, which also has to contain the name.
    const char* expected;
};

void PrintTo(const BrokenSvg& c, std::ostream* os) {
    *os << c.name;
}

class BrokenSprite : public ::testing::TestWithParam<BrokenSvg> {};

TEST_P(BrokenSprite, IsReportedOnceAndDrawsNothing) {
    const BrokenSvg& c = GetParam();
    testing_support::TestWorld t;
    std::string path = std::string("Sprites/") + c.name;
    if (c.text) t.assets.write(path + ".svg", c.text);

    auto backend = std::make_unique<engine::render::NullBackend>();
    // The renderer takes ownership of the backend, so this pointer is good only while the renderer
    // lives.
    auto* null = backend.get();
    engine::render::Renderer renderer(*t.world, std::move(backend));
    t.world->addSystem(&renderer);
    t.world->createNode("Camera")->add<engine::render::Camera>();
    auto* view = t.world->createNode("Thing")->add<engine::render::SpriteView>();
    view->setSpritePath(path);

    // Several frames, so that a load retried on each one would show up as extra log lines.
    t.frames(5);
    EXPECT_EQ(view->sprite(), nullptr);
    EXPECT_TRUE(null->draws().empty());
    // Asked for once more before the lines are counted, so this lookup must not log again either.
    EXPECT_EQ(renderer.sprites().get(path), nullptr);
    ASSERT_EQ(t.captured.lines().size(), 1u);
    EXPECT_NE(t.captured.lines()[0].text.find(c.name), std::string::npos);
    EXPECT_NE(t.captured.lines()[0].text.find(c.expected), std::string::npos)
        << t.captured.lines()[0].text;
    // The renderer is declared after t and so is destroyed first; the world must not be left
    // holding it.
    t.world->removeSystem(&renderer);
}

INSTANTIATE_TEST_SUITE_P(
    SpriteFiles, BrokenSprite,
    ::testing::Values(
        BrokenSvg{"absent", nullptr, "missing resource"},
        BrokenSvg{"garbled", "<svg xmlns='http://www.w3.org/2000/svg' <<", "cannot load SVG"},
        BrokenSvg{"sizeless", "<svg xmlns='http://www.w3.org/2000/svg'/>", "no width"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteLibrary, AtlasFolderSidecarSettingsAndOneLoadPerPath) {
    testing_support::TestWorld t;
    t.assets.write("Atlases/Common/tap.svg", kHalfRed);
    t.assets.write("Atlases/Common/tap.json", R"({"pivot": [0.5, 1], "pixelsPerUnit": 50})");
    t.assets.write("Atlases/Common/glass.svg", kHalfRed);
    t.assets.write("Atlases/Common/notes.txt", "not art");
    SpriteLibrary library(t.resources);

    auto atlas = library.atlas("Common");
    // Names come sorted and without extension. The sidecar adds no second "tap", and notes.txt is
    // left out.
    EXPECT_EQ(atlas.names(), (std::vector<std::string>{"glass", "tap"}));
    auto tap = atlas.get("tap");
    ASSERT_TRUE(tap);
    // The same pointer, so the atlas and the library share one loaded sprite.
    EXPECT_EQ(tap, library.get("Atlases/Common/tap"));
    EXPECT_EQ(tap->name, "tap");
    EXPECT_EQ(tap->pivot.y, 1);
    // The sidecar's 50 pixels per unit make the 20 pixel art 0.4 units wide. The glass has no
    // sidecar and gets the defaults, a centred pivot and 100 pixels per unit, so 0.2 units.
    EXPECT_EQ(tap->worldSize().x, 20.0f / 50);
    auto glass = atlas.get("glass");
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->pivot.x, 0.5f);
    EXPECT_EQ(glass->worldSize().x, 20.0f / 100);
    EXPECT_NE(glass->id, tap->id);
    EXPECT_TRUE(library.atlas("Nowhere").names().empty());
}

// Borders run left, bottom, right, top, and opposite ones must add up to less than the picture.
// [5, 2, 5, 2] leaves a 10 x 6 middle; [10, 2, 10, 2] uses up the whole width of 20, and [2, 5, 2,
// 5] the whole height of 10.
TEST(SpriteLibrary, SliceBordersMustLeaveAMiddleToStretch) {
    struct Case {
        const char* border;
        bool kept;
        const char* why;  // part of the one line a refused border gives
    };
    // The picture is 20 x 10.
    const Case cases[] = {
        {"[5, 2, 5, 2]", true, ""},
        {"[0, 0, 0, 0]", true, ""},
        {"[10, 2, 10, 2]", false, "leaves no middle of the 20 x 10 picture"},
        {"[2, 5, 2, 5]", false, "leaves no middle"},
        {"[-1, 2, 2, 2]", false, "is not [left, bottom, right, top]"},
        {"[1, 2, 3]", false, "is not [left, bottom, right, top]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.border);
        // A new world for each case, so the log starts empty and the pill is loaded afresh.
        testing_support::TestWorld t;
        t.assets.write("Atlases/Common/pill.svg", kHalfRed);
        t.assets.write("Atlases/Common/pill.json", std::string(R"({"border": )") + c.border + "}");
        SpriteLibrary library(t.resources);
        auto pill = library.get("Atlases/Common/pill");
        ASSERT_TRUE(pill);  // a bad border leaves the picture usable, drawn stretched
        // All zeros is accepted without a log line, yet counts as empty, just as a refused border
        // does.
        EXPECT_EQ(pill->border.empty(), !c.kept || std::string(c.border) == "[0, 0, 0, 0]");
        if (c.kept) {
            EXPECT_TRUE(t.captured.lines().empty());
        } else {
            ASSERT_EQ(t.captured.lines().size(), 1u);
            EXPECT_NE(t.captured.lines()[0].text.find("pill.json"), std::string::npos);
            EXPECT_NE(t.captured.lines()[0].text.find(c.why), std::string::npos)
                << t.captured.lines()[0].text;
        }
    }
}

TEST(SpriteTextures, SizeStepsCoverTheAskedScale) {
    for (float s : {0.01f, 0.3f, 0.8f, 1.0f, 1.01f, 1.25f, 1.3f, 2.0f, 7.7f}) {
        int b = SpriteTextures::bucketFor(s);
        // The tolerance is for float rounding when s lies right on a step. Together with the next
        // check, this makes the bucket the smallest one that covers s.
        EXPECT_GE(SpriteTextures::bucketScale(b) * 1.0001f, s) << s;
        EXPECT_LT(SpriteTextures::bucketScale(b - 1), s) << s;
    }
}

TEST(SpriteTextures, SmallResizesReuseTheTextureBigOnesRasteriseAgain) {
    testing_support::TestWorld t;
    t.assets.write("Sprites/half.svg", kHalfRed);
    auto backend = std::make_unique<engine::render::NullBackend>();
    auto* null = backend.get();
    engine::render::Renderer renderer(*t.world, std::move(backend));
    t.world->addSystem(&renderer);
    t.world->createNode("Camera")->add<engine::render::Camera>();
    auto* view = t.world->createNode("Thing")->add<engine::render::SpriteView>();
    view->setSpritePath("Sprites/half");

    view->setSize({1.0f, 0.5f});
    t.frames(1);
    ASSERT_EQ(null->texturesCreated(), 1);
    ASSERT_EQ(null->draws().size(), 1u);
    const engine::render::Texture* first = null->draws()[0].texture;
    ASSERT_TRUE(first);
    // 1 unit at 1334 / 12 pixels a unit from 20 art pixels: the texture is at least that big.
    EXPECT_GE(first->width(), 1334.0f / 12);
    // At most one step larger than needed, plus a pixel for rounding to whole pixels.
    EXPECT_LT(first->width(), 1334.0f / 12 * SpriteTextures::kStep + 1);

    // About 114.5 pixels are needed now instead of 111.2, which the first texture still covers.
    // The 2 units below need about 222, more than it can give.
    view->setSize({1.03f, 0.515f});
    t.frames(1);
    EXPECT_EQ(null->texturesCreated(), 1);
    view->setSize({2.0f, 1.0f});
    t.frames(1);
    // The count is a running total, so 2 means one new texture.
    EXPECT_EQ(null->texturesCreated(), 2);
    t.world->removeSystem(&renderer);
}

}  // namespace
