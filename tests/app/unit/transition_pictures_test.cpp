// The scene change as it is drawn: the curtain closing over the main menu and the fade
// through black, offscreen. Set INKFLOW_SHOTS_DIR to keep the pictures for a look.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop_game.h"
#include "engine/render/renderer.h"
#include "game/ui/scene_transition_panel.h"

namespace {

using Rgba = std::array<int, 4>;

// One screenshot read back, pixel by pixel.
class Picture {
  public:
    // A file that cannot be loaded or converted leaves the image null. Check ok() before anything
    // else, since the size and pixel readers use the pointer without looking.
    explicit Picture(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which
            // at() relies on.
            image_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (image_) SDL_FreeSurface(image_);
    }
    // The destructor frees the surface, so a copy would free it twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return image_ != nullptr; }
    int width() const { return image_->w; }
    int height() const { return image_->h; }
    Rgba at(int x, int y) const {
        // The pitch is the length of a row in bytes and may include padding, so width times 4
        // would not do.
        auto* row = static_cast<const unsigned char*>(image_->pixels) + y * image_->pitch;
        const unsigned char* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    int brightness(int x, int y) const {
        Rgba c = at(x, y);
        return c[0] + c[1] + c[2];
    }

  private:
    SDL_Surface* image_ = nullptr;
};

// The drapes are a warm red: far more red than blue.
bool isDrape(Rgba c) {
    // For example (200, 40, 30) passes, with 200 over 150 and a gap of 170. White fails because
    // its gap is 0, however bright its red is.
    return c[0] > 150 && c[0] - c[2] > 80;
}

struct TransitionPictures : ::testing::Test {
    app_testing::DesktopGame game{app::AdvertMode::Off};

    // Each shot moves the game on by one frame, which counts in the timing of the tests. The
    // callback writes to a local, so the answer has to come within that frame.
    std::filesystem::path shoot(const std::string& name) {
        std::filesystem::path file = game.dir.path() / (name + ".png");
        bool written = false;
        game.systems->renderer->requestScreenshot(file, [&](bool ok) { written = ok; });
        game.frames(1);
        EXPECT_TRUE(written) << name;
        // The scratch folder goes away with the game, so pictures to keep are copied out. The
        // target folder must exist already, or copy_file throws.
        if (const char* keep = std::getenv("INKFLOW_SHOTS_DIR")) {
            std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return file;
    }
};

TEST_F(TransitionPictures, TheCurtainClosesFromBothSidesOverTheMenu) {
    ASSERT_NE(SceneTransitionPanel::Instance, nullptr);
    ASSERT_TRUE(SceneTransitionPanel::Instance->In("LevelMenu", true));
    // 0.35 * 60 + 0.5 is 21.5, cut to 21 frames; the shot adds one more.
    game.seconds(0.35);
    Picture half(shoot("transition-curtain"));
    ASSERT_TRUE(half.ok());
    int w = half.width(), h = half.height();
    EXPECT_TRUE(isDrape(half.at(w / 10, h / 2))) << "the left drape is in";
    EXPECT_TRUE(isDrape(half.at(w - w / 10, h / 2))) << "the right drape is in";
    EXPECT_FALSE(isDrape(half.at(w / 2, h / 2))) << "the menu still shows between them";

    game.seconds(0.6);  // closed, the emblem shown, the old scene still up
    Picture closed(shoot("transition-curtain-closed"));
    ASSERT_TRUE(closed.ok());
    for (int x : {w / 10, w / 3, w - w / 3, w - w / 10})
        EXPECT_TRUE(isDrape(closed.at(x, h / 4))) << "covered at x " << x;
    EXPECT_EQ(game.world.sceneName(), "MainMenu");
}

TEST_F(TransitionPictures, TheFadeDarkensTheWholeMenuEvenly) {
    // The fade is judged against the same points at rest, as the menu's own colours differ from
    // place to place.
    Picture before(shoot("transition-rest"));
    ASSERT_TRUE(before.ok());
    ASSERT_TRUE(SceneTransitionPanel::Instance->In("LevelMenu", false));
    game.frames(6);  // about half of the 0.2 s
    Picture half(shoot("transition-fade"));
    ASSERT_TRUE(half.ok());
    int w = half.width(), h = half.height();
    for (auto [x, y] :
         {std::pair{w / 2, h / 2}, std::pair{w / 8, h / 8}, std::pair{w / 2, h - 10}}) {
        // A point with brightness 600 at rest must now lie between 121 and 479: clearly darker,
        // but not yet black. A point that is black at rest could not pass, so pick lit ones.
        int was = before.brightness(x, y), now = half.brightness(x, y);
        EXPECT_LT(now, was * 8 / 10) << x << "," << y;
        EXPECT_GT(now, was * 2 / 10) << x << "," << y;
    }
}

}  // namespace
