/*
 * Checks how the text of a play script becomes a list of commands, or a single error. The good
 * scripts are compared command by command with lists built by a small helper, line numbers
 * included. The bad ones go through a table of texts and the start of the message each must give.
 * Together they pin down the grammar: what may be left out, where comments and blank lines may
 * stand, and the limits on times and positions.
 */
#include <gtest/gtest.h>

#include "app/play_script.h"

namespace {

using app::PlayCommand;
using app::PlayVerb;
using engine::Vec2;

// The defaults match what the parser leaves in fields a verb does not use: zero seconds, an empty
// name and no points.
PlayCommand command(PlayVerb verb, int line, double seconds = 0, std::string name = {},
                    std::vector<Vec2> points = {}) {
    return {verb, line, seconds, std::move(name), std::move(points)};
}

TEST(PlayScript, ReadsEveryCommandWithItsLine) {
    auto parsed = app::parsePlayScript(
        "# a session\n"
        "until scene MainMenu\n"
        "\n"
        "press Canvas/MainPanel/PlayButton   # the big one\n"
        "until level 20\n"
        "draw-hint\n"
        "until result\n"
        "wait 0.5\n"
        "press? GameManager/SupplementStarsPanel/SkipButton\n"
        "until panel SettlementPanel 3600\n"
        "tap 375 -10000\n"
        "stroke 100 200 300.5 400 10000 0\n"
        "  back\t\n"
        "until scene LevelMenu 1e-3");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // An until without a limit gets the default one. The 20 in "until level 20" is such a limit in
    // seconds, not a level number, which is why it lands in the seconds field. 3600 seconds and
    // positions of 10000 and -10000 are the largest values allowed, so these lines test that the
    // limits themselves are accepted.
    std::vector<PlayCommand> want{
        command(PlayVerb::UntilScene, 2, app::kUntilDefaultSeconds, "MainMenu"),
        command(PlayVerb::Press, 4, 0, "Canvas/MainPanel/PlayButton"),
        command(PlayVerb::UntilLevel, 5, 20),
        command(PlayVerb::DrawHint, 6),
        command(PlayVerb::UntilResult, 7, app::kUntilDefaultSeconds),
        command(PlayVerb::Wait, 8, 0.5),
        command(PlayVerb::PressIfShown, 9, 0, "GameManager/SupplementStarsPanel/SkipButton"),
        command(PlayVerb::UntilPanel, 10, 3600, "SettlementPanel"),
        command(PlayVerb::Tap, 11, 0, {}, {{375, -10000}}),
        command(PlayVerb::Stroke, 12, 0, {}, {{100, 200}, {300.5f, 400}, {10000, 0}}),
        command(PlayVerb::Back, 13),
        command(PlayVerb::UntilScene, 14, 1e-3, "LevelMenu"),
    };
    EXPECT_EQ(parsed.commands, want);
}

TEST(PlayScript, BlankAndCommentLinesAreSkippedWhateverTheLineEnds) {
    for (const char* text : {"", "\n\n", "# nothing\n   # at all", "\r\n\t\r\n"}) {
        auto parsed = app::parsePlayScript(text);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_TRUE(parsed.commands.empty());
    }
    auto crlf = app::parsePlayScript("wait 1\r\n\r\nback\r\n");
    ASSERT_TRUE(crlf.ok()) << crlf.error;
    EXPECT_EQ(crlf.commands, (std::vector<PlayCommand>{command(PlayVerb::Wait, 1, 1),
                                                       command(PlayVerb::Back, 3)}));
}

TEST(PlayScript, RefusesBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Values just past a limit, such as 3600.5 seconds or -10000.01, pair with the accepted limits
    // in the test of good commands. Numbers that are not finite, or overflow like 1e999, are
    // refused as not being numbers, while 1e9 is a number and so is out of range.
    for (const Case& c : {
             Case{"wait 1\njump 3\n", "line 2: unknown command \"jump\""},
             Case{"\n\nWAIT 1\n", "line 3: unknown command \"WAIT\""},
             Case{"wait\n", "line 1: wait takes a number of seconds, not 0"},
             Case{"wait 1 2\n", "line 1: wait takes a number of seconds, not 2"},
             Case{"wait soon\n", "line 1: \"soon\" is not a number of seconds"},
             Case{"wait 0\n", "line 1: the time 0 is out of range"},
             Case{"wait -1\n", "line 1: the time -1 is out of range"},
             Case{"wait 3600.5\n", "line 1: the time 3600.5 is out of range"},
             Case{"wait inf\n", "line 1: \"inf\" is not a number"},
             Case{"wait nan\n", "line 1: \"nan\" is not a number"},
             Case{"wait 1e999\n", "line 1: \"1e999\" is not a number"},
             Case{"until\n", "line 1: until needs scene, level, panel or result"},
             Case{"until dawn\n", "line 1: until takes scene, level, panel or result"},
             Case{"until scene\n", "line 1: until scene takes a name"},
             Case{"until scene A 1 2\n", "line 1: until scene takes a name"},
             Case{"until panel\n", "line 1: until panel takes a name"},
             Case{"until level 1 2\n", "line 1: until level takes at most a limit"},
             Case{"until result 0\n", "line 1: the time 0 is out of range"},
             Case{"until scene LevelMenu 1e9\n", "line 1: the time 1e9 is out of range"},
             Case{"until level forever\n", "line 1: \"forever\" is not a number of seconds"},
             Case{"tap 1\n", "line 1: tap takes x and y, not 1"},
             Case{"tap 1 2 3\n", "line 1: tap takes x and y, not 3"},
             Case{"tap 1e30 0\n", "line 1: the position 1e30 is out of range"},
             Case{"tap 0 -10000.01\n", "line 1: the position -10000.01 is out of range"},
             Case{"tap nan 0\n", "line 1: \"nan\" is not a position"},
             Case{"tap 0 x\n", "line 1: \"x\" is not a position"},
             Case{"press\n", "line 1: press takes an object path, not 0"},
             Case{"press? A B\n", "line 1: press? takes an object path, not 2"},
             Case{"stroke 1 2\n", "line 1: stroke takes two or more points"},
             Case{"stroke 1 2 3 4 5\n", "line 1: stroke takes two or more points"},
             Case{"stroke 1 2 3 inf\n", "line 1: \"inf\" is not a position"},
             Case{"stroke 0 0 20000 0\n", "line 1: the position 20000 is out of range"},
             Case{"draw-hint now\n", "line 1: draw-hint takes no arguments, not 1"},
             Case{"back 2\n", "line 1: back takes no arguments"},
             Case{"wait 1\n\n# fine so far\nwait 1 # and this\n  tap 1 2 3\n",
                  "line 5: tap takes x and y"},
         }) {
        auto parsed = app::parsePlayScript(c.text);
        EXPECT_FALSE(parsed.ok()) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the table may leave off the end of a message, but the line number must be
        // right.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.text << " gave: " << parsed.error;
        // One bad line voids the whole script. In the first case "wait 1" is fine, yet it must not
        // be handed over, so that a caller cannot play half a session.
        EXPECT_TRUE(parsed.commands.empty()) << c.text;
    }
}

}  // namespace
