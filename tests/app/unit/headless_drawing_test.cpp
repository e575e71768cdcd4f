#include <gtest/gtest.h>

#include "app/level_play.h"
#include "desktop_game.h"
#include "engine/render/null_backend.h"

// A run nobody watches: the menu and a whole level played by its hint draw nothing,
// rasterise nothing and upload nothing, and the game plays as it does on screen.
TEST(HeadlessDrawing, AMenuAndALevelDrawNothing) {
    app_testing::DesktopGame game(app::AdvertMode::Off, app::Presentation::Hidden);
    auto& backend = dynamic_cast<engine::render::NullBackend&>(game.systems->renderer->backend());
    game.frames(30);

    app::LevelPlayer player(game.world, *game.systems);
    std::string error;
    ASSERT_TRUE(player.enter(1, error)) << error;
    app::LevelOutcome outcome = player.play(player.hintScript(), true, 30);
    EXPECT_TRUE(outcome.won);

    EXPECT_EQ(backend.framesPresented(), 0);
    EXPECT_EQ(backend.texturesCreated(), 0);
    EXPECT_TRUE(backend.draws().empty());
    EXPECT_TRUE(backend.fills().empty());
    EXPECT_EQ(game.resources.missingCount(), 0u);
}

// Asking for a picture draws that frame, even where frames are otherwise left undrawn;
// the null backend keeps no pixels, so the answer is no, once, with a reason.
TEST(HeadlessDrawing, AScreenshotStillDrawsItsFrame) {
    app_testing::DesktopGame game(app::AdvertMode::Off, app::Presentation::Hidden);
    auto& backend = dynamic_cast<engine::render::NullBackend&>(game.systems->renderer->backend());
    int answers = 0;
    bool saved = true;
    game.systems->renderer->requestScreenshot(game.dir.path() / "menu.png", [&](bool ok) {
        ++answers;
        saved = ok;
    });
    game.frames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(backend.framesPresented(), 1);
    EXPECT_TRUE(game.captured.contains("this backend keeps no pixels"));
}
