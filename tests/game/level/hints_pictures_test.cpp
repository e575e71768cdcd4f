#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../panels/map_fixture.h"
#include "engine/core/world.h"
#include "game/config/define.h"
#include "game/core/game_host.h"
#include "game/core/player_system.h"
#include "game/level/game_manager.h"

namespace {

using Define::Language;
using engine::input::PointerAction;

constexpr double kFrame = 1.0 / 60.0;

// With INKFLOW_SCREENSHOT_DIR set: the first level's guide hand, and a level's double-ink
// offer and bar, in both languages, as docs/screenshots/guide-hand*.png and
// double-ink*.png.
TEST(HintPictures, GuideHandAndDoubleInkInBothLanguages) {
    const char* dir = std::getenv("INKFLOW_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "INKFLOW_SCREENSHOT_DIR is not set";
    for (Language language : {Language::English, Language::Chinese}) {
        std::string suffix = language == Language::English ? "" : "-zh";
        GameHost::SetLanguageOverride(language);
        game_testing::MapFixture m;
        m.open([] {
            PlayerSystem::Energy = 5;
            PlayerSystem::FreeHintTimes = 2;
        });
        m.seconds(1);

        PlayerSystem::CurrentLevel = 1;
        m.world->loadSceneNow("1");
        m.seconds(1.2);  // the curtain is open; the hand has half its way to go
        m.screenshot("guide-hand" + suffix);

        PlayerSystem::CurrentLevel = 2;
        PlayerSystem::IsShowDoubleInkTip = true;
        m.world->loadSceneNow("2");
        m.seconds(1.25);
        m.screenshot("double-ink-offer" + suffix);

        // Bought, then part of the double half drawn away.
        PlayerSystem::IsDoubleInk = true;
        PlayerSystem::OnRefreshDoubleInk();
        PlayerSystem::CanDrawLine = true;
        std::vector<engine::input::PointerEvent> stroke{
            {m.world->time().time + kFrame, PointerAction::Down, {-2.2f, -1.2f}}};
        for (int i = 1; i <= 10; ++i) {
            stroke.push_back({m.world->time().time + (i + 1) * kFrame,
                              PointerAction::Move,
                              {-2.2f + 0.15f * static_cast<float>(i), -1.2f}});
        }
        m.input.play(std::move(stroke), true);
        m.frames(14);
        m.screenshot("double-ink" + suffix);
        GameHost::SetLanguageOverride(std::nullopt);
    }
}

}  // namespace
