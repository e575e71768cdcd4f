// The pictures of the daily sign-in in docs/screenshots (with INKFLOW_SCREENSHOT_DIR set),
// and the fit of every text of both loops in both languages whether or not pictures are
// taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/resources/resources.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/core/player_system.h"
#include "game/panels/get_panel.h"
#include "game/panels/sign_panel.h"
#include "game/ui/ui_manager.h"
#include "sign_fixture.h"
#include "text_fit.h"

namespace {

using game_testing::SignFixture;

struct Shot {
    const char* name;  // nullptr: measured, not pictured
    // The store before the show, as a player that far along leaves it.
    int signDays;
    bool firstLoopDone;
    bool takenToday;
};

TEST(SignPictures, EveryStateInBothLanguages) {
    const Shot shots[] = {
        {"sign", 0, false, false},       // a new player
        {"sign-taken", 4, false, true},  // four days in, today's taken
        {"sign-day7", 6, false, false},  // the gold pencil waits
        {nullptr, 3, true, false},       // the second loop's captions
        {"sign-loop2-taken", 7, true, true},
    };
    for (Define::Language language : {Define::Language::English, Define::Language::Chinese}) {
        const char* suffix = language == Define::Language::English ? "en" : "zh";
        for (const Shot& shot : shots) {
            SCOPED_TRACE(testing::Message()
                         << (shot.name ? shot.name : "measure") << "-" << suffix);
            SignFixture s;
            s.launch(language);
            PlayerSystem::Coins = 1280;
            PlayerSystem::SetCoins(1280);
            PlayerSystem::SetSignDays(shot.signDays);
            PlayerSystem::SetCompleteFirstSevenDaysSign(shot.firstLoopDone);
            PlayerSystem::SetLastSignTime(
                s.m.clock.nowLocal().addHours(shot.takenToday ? -1 : -24));
            s.show();
            s.m.frames(40);  // past the opening
            engine::Node* panel = s.m.find("Canvas/SignPanel");
            ASSERT_NE(panel, nullptr);
            panel_testing::ExpectTextsFit(*panel);
            if (shot.name) s.m.screenshot(std::string(shot.name) + "-" + suffix);
            EXPECT_EQ(s.m.resources.missingCount(), 0u);
            EXPECT_FALSE(s.m.captured.contains("missing"));
        }
    }
}

}  // namespace
