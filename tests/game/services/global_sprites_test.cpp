// The atlas registry and sprite lookup of Global, and the pictures the panels name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/sprite_view.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "game/services/global.h"
#include "services_fixture.h"
#include "temp_dir.h"

namespace {

using services_testing::ServicesFixture;

// The sides differ, so swapped width and height would show in the size checks.
const char* kWide =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
    R"(<rect x="4" y="4" width="192" height="92" fill="#ffd166"/></svg>)";

// Scratch assets: the atlas "Test" with one 200 × 100 picture.
struct ScratchSprites {
    testing_support::TempDir assets;
    ScratchSprites() { assets.write("Atlases/Test/wide.svg", kWide); }
};

struct SpriteTest : ::testing::Test {
    // Must stay above the services fixture: members are built in order, and that one takes the
    // path of this folder with the picture already in it.
    ScratchSprites scratch;
    ServicesFixture f{scratch.assets.path()};

    // Starts at 30 by 40 with the sprite name "before", values that the picture would not give, so
    // a test can tell an untouched image from a changed one.
    engine::ui::Image* makeImage() {
        engine::Node* node = f.world->instantiate(
            nlohmann::json{{"name", "Icon"},
                           {"components",
                            {{{"type", "RectLayout"}, {"sizeDelta", {30, 40}}},
                             {{"type", "Image"}, {"atlas", "Test"}, {"sprite", "before"}}}}},
            f.canvas(), "test");
        return node->get<engine::ui::Image>();
    }
};

TEST_F(SpriteTest, NativeSizeIsHalfTheSpritesPixels) {
    ASSERT_TRUE(Global::AddSpritePacker("Test"));
    auto* image = makeImage();
    ASSERT_TRUE(Global::SetSprite(image, "Test", "wide", true));
    EXPECT_EQ(image->sprite().atlas, "Test");
    EXPECT_EQ(image->sprite().sprite, "wide");
    auto size = image->node().get<engine::ui::RectLayout>()->sizeDelta();
    // Half of 200 by 100 pixels.
    EXPECT_EQ(size.x, 100);
    EXPECT_EQ(size.y, 50);
}

TEST_F(SpriteTest, WithoutNativeSizeTheRectangleStays) {
    Global::AddSpritePacker("Test");
    auto* image = makeImage();
    ASSERT_TRUE(Global::SetSprite(image, "Test", "wide", false));
    auto size = image->node().get<engine::ui::RectLayout>()->sizeDelta();
    // The sprite changes, but the 30 by 40 from makeImage is kept.
    EXPECT_EQ(size.x, 30);
    EXPECT_EQ(size.y, 40);
}

TEST_F(SpriteTest, AMissingSpriteSaysSoOnceAndLeavesTheImageAlone) {
    Global::AddSpritePacker("Test");
    auto* image = makeImage();
    // Counted after the setup, so that lines logged while making the image do not matter.
    size_t before = f.captured.lines().size();
    EXPECT_FALSE(Global::SetSprite(image, "Test", "nowhere", true));
    EXPECT_FALSE(Global::SetSprite(image, "Test", "nowhere", true));
    // Two failed lookups of the same sprite add one line between them.
    ASSERT_EQ(f.captured.lines().size(), before + 1);
    EXPECT_NE(f.captured.lines().back().text.find("Atlases/Test/nowhere"), std::string::npos)
        << f.captured.lines().back().text;
    EXPECT_EQ(image->sprite().sprite, "before");
    EXPECT_EQ(image->node().get<engine::ui::RectLayout>()->sizeDelta().x, 30);
}

TEST_F(SpriteTest, AnUnregisteredAtlasIsTheCallersMistake) {
    auto* image = makeImage();
    // The picture itself exists in the scratch assets; the call fails only because AddSpritePacker
    // was not called for the atlas first.
    EXPECT_FALSE(Global::SetSprite(image, "Test", "wide", true));
    EXPECT_TRUE(f.captured.contains("\"Test\" is not registered"));
    EXPECT_EQ(image->sprite().sprite, "before");
}

TEST_F(SpriteTest, RegisteringTwiceIsRefused) {
    EXPECT_TRUE(Global::AddSpritePacker("Test"));
    EXPECT_FALSE(Global::AddSpritePacker("Test"));
    EXPECT_TRUE(f.captured.contains("registered twice"));
    // The refused second call leaves the first entry in place. The registry maps the short name to
    // a resource path.
    EXPECT_EQ(Global::SpritePackers().at("Test"), "SpriteAtlases/Test");
}

TEST_F(SpriteTest, AnAtlasLoadedByItsResourcePath) {
    // This way needs no registration, as the caller holds the atlas itself. The resource path
    // begins with SpriteAtlases, while the files lie under Atlases, which is the name the failure
    // message below uses.
    auto atlas = Global::LoadSpriteAtlas("SpriteAtlases/Test");
    ASSERT_TRUE(atlas);
    auto* image = makeImage();
    // The atlas is passed by reference here instead of being looked up by name.
    EXPECT_TRUE(Global::SetSprite(image, *atlas, "wide", false));
    EXPECT_EQ(image->sprite().sprite, "wide");

    EXPECT_FALSE(Global::LoadSpriteAtlas("SpriteAtlases/Nowhere"));
    EXPECT_TRUE(f.captured.contains("Atlases/Nowhere/"));
}

TEST_F(SpriteTest, AWorldSpriteIsSetWithoutResizing) {
    Global::AddSpritePacker("Test");
    engine::Node* node = f.world->createNode("Guide");
    auto* view = node->add<engine::render::SpriteView>();
    EXPECT_TRUE(Global::SetSprite(view, "Test", "wide"));
    // This overload takes no size flag; a missing sprite is reported by the return value, just as
    // for an image.
    EXPECT_FALSE(Global::SetSprite(view, "Test", "nowhere"));
}

// Every picture the menus and panels ask for by a fixed name, and the coin of a flight.
TEST(ShippedSprites, EveryFixedNameResolvesToAPicture) {
    // Built without a scratch path, unlike SpriteTest, so the lookups do not see the test picture.
    ServicesFixture f;
    Global::InitSpritePacker();
    // These are the atlases that InitSpritePacker must register for lookup by short name. The
    // table below goes by resource path, so it can also reach atlases not listed here, such as
    // Level, Store and Dial.
    for (const char* atlas : {"Animals", "GameItem", "StoreItem", "Common", "LevelSelection"}) {
        EXPECT_TRUE(Global::HasSpritePacker(atlas)) << atlas;
    }
    const std::pair<const char*, const char*> wanted[] = {
        {"SpriteAtlases/Common", "Hint"},
        {"SpriteAtlases/Common", "Coins"},
        {"SpriteAtlases/Common", "Button"},
        {"SpriteAtlases/Common", "coin"},
        {"SpriteAtlases/Level", "1"},
        {"SpriteAtlases/Level", "2"},
        {"SpriteAtlases/Level", "3"},
        {"SpriteAtlases/GameItem", "bi2b"},
        {"SpriteAtlases/LevelSelection", "1Star"},
        {"SpriteAtlases/LevelSelection", "2Stars"},
        {"SpriteAtlases/LevelSelection", "3Stars"},
        {"SpriteAtlases/LevelSelection", "Hard"},
        {"SpriteAtlases/LevelSelection", "BigSugar"},
        {"SpriteAtlases/LevelSelection", "Normal"},
        {"SpriteAtlases/Store", "SelectedFrame"},
        {"SpriteAtlases/Store", "UnselectedFrame"},
        {"SpriteAtlases/Store", "VideoUnlock"},
        {"SpriteAtlases/Dial", "Bulb0"},
        {"SpriteAtlases/Dial", "Bulb1"},
        {"SpriteAtlases/Setup", "On"},
        {"SpriteAtlases/Setup", "Off"},
    };
    for (const auto& [path, name] : wanted) {
        auto atlas = Global::LoadSpriteAtlas(path);
        // Fatal, because the pointer is followed next; the first missing atlas or sprite ends the
        // test with its name in the message.
        ASSERT_TRUE(atlas) << path;
        auto sprite = atlas->get(name);
        ASSERT_TRUE(sprite) << path << " " << name;
        // A sprite object alone is not enough: it must also have a width above zero.
        EXPECT_GT(sprite->pixelSize().x, 0) << path << " " << name;
    }
    EXPECT_TRUE(f.resources.exists(Global::CoinTemplate, {".json"}));
    EXPECT_EQ(f.errorLines(), 0u);
    // Together with the error count this catches a lookup that records a miss but still hands back
    // something that passes the checks above.
    EXPECT_EQ(f.resources.missingCount(), 0u);
}

}  // namespace
