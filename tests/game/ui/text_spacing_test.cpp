/*
 * Checks a letter spacing effect without a font, by running the glyph hook it installs on a text
 * over hand-made meshes. LayOut builds a mesh, a copy of it goes through the hook, and Moves turns
 * the difference into one sideways shift per glyph. The tests supply the text as written and as
 * drawn separately, because markup, wrapping and combining marks make the two differ. The label
 * and its effect live in the test world, so cases that need a new label clear the world first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/font_script.h"
#include "engine/ui/glyphs.h"
#include "engine/ui/text.h"
#include "game/ui/text_spacing.h"
#include "widget_fixture.h"

namespace {

using engine::ui::GlyphMesh;
using engine::ui::GlyphQuad;
using engine::ui::Text;

// Glyphs as the font code would lay out `shown` (lines as drawn, '\n' between them):
// 10 pixels per character, spaces drawing nothing.
GlyphMesh LayOut(const std::string& shown, float pixelsPerUnit = 1) {
    GlyphMesh mesh;
    mesh.pixelsPerUnit = pixelsPerUnit;
    // One line exists from the start, so an empty string gives one empty line, and "ab\n\ncd"
    // gives three with the middle one empty.
    mesh.lines.emplace_back();
    float x = 0;
    float y = 0;
    for (char32_t c : engine::ui::decodeUtf8(shown)) {
        if (c == U'\n') {
            mesh.lines.emplace_back();
            x = 0;
            y += 40;
            continue;
        }
        // A space moves the pen but adds no quad, so a glyph's index among the quads can be lower
        // than its place in the line: in "a b" the b is quad 1 but character 2.
        if (c != U' ') {
            GlyphQuad q;
            q.codepoint = c;
            // Each corner gets its own texture coordinate, so a swap of corners would show up in
            // Moves as well as a wrong position.
            q.corners = {{{{x, y}, {0, 0}, {}},
                          {{x + 8, y}, {1, 0}, {}},
                          {{x + 8, y + 30}, {1, 1}, {}},
                          {{x, y + 30}, {0, 1}, {}}}};
            mesh.lines.back().quads.push_back(q);
        }
        x += 10;
    }
    return mesh;
}

// How far each glyph moved, in canvas units, line by line.
std::vector<std::vector<float>> Moves(const GlyphMesh& before, const GlyphMesh& after) {
    std::vector<std::vector<float>> out;
    // Both meshes must have the same lines and quads, since the indexes of one are used on the
    // other. Callers ensure this by making the second a copy of the first.
    for (size_t l = 0; l < after.lines.size(); ++l) {
        out.emplace_back();
        for (size_t q = 0; q < after.lines[l].quads.size(); ++q) {
            const auto& a = after.lines[l].quads[q].corners;
            const auto& b = before.lines[l].quads[q].corners;
            // The first corner sets the shift, and the other three are then held to the same
            // value.
            float dx = a[0].position.x - b[0].position.x;
            for (size_t k = 0; k < 4; ++k) {
                // The whole quad moves sideways; nothing else about it changes.
                EXPECT_FLOAT_EQ(a[k].position.x - b[k].position.x, dx);
                EXPECT_FLOAT_EQ(a[k].position.y, b[k].position.y);
                EXPECT_EQ(a[k].uv, b[k].uv);
            }
            // Positions are in pixels, so the shift is divided back: with spacing 2 at 1.5 pixels
            // per unit the third glyph moves 2 * 2 * 1.5 = 6 pixels, which is 4 units.
            out.back().push_back(dx / after.pixelsPerUnit);
        }
    }
    return out;
}

class TextSpacingTest : public widget_testing::WidgetTest {
  protected:
    TextSpacingTest() { t.registry.add<TextSpacing>(TextSpacing::TypeName); }

    // A text with the effect, as a layout would carry it.
    Text& Spaced(const std::string& text, float spacing) {
        std::string json = nlohmann::json{{"name", "Label"},
                                          {"components",
                                           {{{"type", "RectLayout"}},
                                            {{"type", "Text"}, {"text", text}},
                                            {{"type", "TextSpacing"}, {"spacing", spacing}}}}}
                               .dump();
        // The node owns the text, so the reference is good only until the world is cleared.
        Text& label = *build(json)->get<Text>();
        return label;
    }
    static void Run(const Text& text, GlyphMesh& mesh) {
        // A fatal failure leaves only this helper, not the calling test, which then goes on with
        // an unchanged mesh.
        ASSERT_NE(text.glyphHook(), nullptr);
        (*text.glyphHook())(mesh);
    }
};

TEST_F(TextSpacingTest, EachCharacterMovesBySpacingTimesItsPlaceInItsLine) {
    using Lines = std::vector<std::vector<float>>;
    struct Case {
        const char* what;
        std::string text;   // as written
        std::string shown;  // as the font lays it out
        float spacing;
        float pixelsPerUnit;
        Lines moves;
    };
    // Places are counted over characters after tags are dropped, and start again at 0 on every
    // drawn line. So "abc def" wrapped at its space gives d a shift of 0, while a letter with a
    // combining mark takes two places and pushes the b after it to 2.
    const Case cases[] = {
        {"three characters", "abc", "abc", 1, 1, {{0, 1, 2}}},
        {"two lines of two", "ab\ncd", "ab\ncd", 1, 1, {{0, 1}, {0, 1}}},
        {"spacing 0 leaves them", "abc", "abc", 0, 1, {{0, 0, 0}}},
        {"canvas units on a scaled canvas", "abc", "abc", 2, 1.5f, {{0, 2, 4}}},
        {"a space counts as a character", "a b", "a b", 1, 1, {{0, 2}}},
        {"leading spaces count too", "  ab\ncd", "  ab\ncd", 1, 1, {{2, 3}, {0, 1}}},
        {"an empty line between", "ab\n\ncd", "ab\n\ncd", 1, 1, {{0, 1}, {}, {0, 1}}},
        {"three lines", "a\nbc\ndef", "a\nbc\ndef", 0.5f, 1, {{0}, {0, 0.5f}, {0, 0.5f, 1}}},
        {"ideographs", "中文字", "中文字", 1, 1, {{0, 1, 2}}},
        {"colour tags are not characters", "<color=#ff0000>ab</color>c", "abc", 1, 1, {{0, 1, 2}}},
        {"a wrapped line starts again", "abc def", "abc\ndef", 1, 1, {{0, 1, 2}, {0, 1, 2}}},
        {"a stand-in glyph still counts", "a\u0301bc", "a?bc", 1, 1, {{0, 1, 2, 3}}},
        {"negative spacing narrows", "abc", "abc", -1, 1, {{0, -1, -2}}},
    };
    for (const Case& c : cases) {
        t.world->clear();
        Text& text = Spaced(c.text, c.spacing);
        GlyphMesh before = LayOut(c.shown, c.pixelsPerUnit);
        GlyphMesh after = before;
        Run(text, after);
        // The shifts are compared exactly, which works because the numbers used here have exact
        // float values. A case with a spacing such as 0.1 could fail on rounding alone.
        EXPECT_EQ(Moves(before, after), c.moves) << c.what;
    }
}

TEST_F(TextSpacingTest, LinesCountSixCornersPerCharacterAndTheLineFeed) {
    struct Case {
        std::string text;
        std::vector<std::array<int, 3>> lines;  // start, end, count
    };
    // Ranges are inclusive, six corners per character. In "ab\ncd" the first line is a, b and the
    // line feed, 18 corners from 0 to 17, and the last has no feed, so 12 from 18 to 29. A text of
    // a single line still counts one extra character: "abc" gives 4 * 6 = 24 and an empty text
    // gives 6.
    const Case cases[] = {
        {"abc", {{0, 23, 24}}},
        {"ab\ncd", {{0, 17, 18}, {18, 29, 12}}},
        {"a\nbc\nd", {{0, 11, 12}, {12, 29, 18}, {30, 35, 6}}},
        {"", {{0, 5, 6}}},
    };
    for (const Case& c : cases) {
        auto lines = TextSpacing::LinesOf(c.text);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].StartVertexIndex(), c.lines[i][0]) << c.text << " line " << i;
            EXPECT_EQ(lines[i].EndVertexIndex(), c.lines[i][1]) << c.text << " line " << i;
            EXPECT_EQ(lines[i].VertexCount(), c.lines[i][2]) << c.text << " line " << i;
        }
    }
}

TEST_F(TextSpacingTest, AnEmptyTextIsLeftAlone) {
    Text& text = Spaced("", 3);
    // Two kinds of nothing: a mesh without any line, and below it a line without any quad. The
    // hook must index into neither.
    GlyphMesh none;
    Run(text, none);
    EXPECT_TRUE(none.lines.empty());
    GlyphMesh blank = LayOut("  ");
    Run(text, blank);
    ASSERT_EQ(blank.lines.size(), 1u);
    EXPECT_TRUE(blank.lines[0].quads.empty());
}

TEST_F(TextSpacingTest, ASwitchedOffOrRemovedEffectLeavesTheGlyphs) {
    Text& text = Spaced("abc", 1);
    auto* effect = text.node().get<TextSpacing>();
    effect->setEnabled(false);
    GlyphMesh before = LayOut("abc");
    GlyphMesh after = before;
    // Run also asserts that the hook is still there, so disabling keeps it installed and only
    // makes it do nothing.
    Run(text, after);
    EXPECT_EQ(Moves(before, after), (std::vector<std::vector<float>>{{0, 0, 0}}));

    effect->setEnabled(true);
    effect->destroy();
    // The hook is checked only after a frame has run, which gives the destroyed component time to
    // go and take its hook with it.
    frames(1);
    EXPECT_EQ(text.glyphHook(), nullptr);
}

TEST_F(TextSpacingTest, WithoutATextTheEffectLogs) {
    // Emptied first so that the message found can only come from this build.
    t.captured.clear();
    build(R"({"name": "Bare", "components": [{"type": "RectLayout"}, {"type": "TextSpacing"}]})");
    EXPECT_TRUE(t.captured.contains("Missing Text component"));
}

TEST_F(TextSpacingTest, KeepingTheAlignmentMovesALineBackByItsShareOfWhatItGrew) {
    using engine::ui::HAlign;
    using engine::ui::VAlign;
    struct Case {
        HAlign align;
        std::vector<float> moves;
    };
    // Three characters at spacing 2 grow the line by 2 * 2 = 4. Left gives back nothing, centre
    // half of it and right all of it, so 0, 2, 4 becomes -2, 0, 2 and then -4, -2, 0.
    const Case cases[] = {
        {HAlign::Left, {0, 2, 4}}, {HAlign::Center, {-2, 0, 2}}, {HAlign::Right, {-4, -2, 0}}};
    for (const Case& c : cases) {
        t.world->clear();
        Text& text = Spaced("abc", 2);
        text.node().get<TextSpacing>()->setKeepAlignment(true);
        GlyphMesh before = LayOut("abc");
        // Set before the copy is made, so the hook sees the alignment in the mesh it is given.
        before.alignment = engine::ui::Alignment{c.align, VAlign::Middle};
        GlyphMesh after = before;
        Run(text, after);
        EXPECT_EQ(Moves(before, after), (std::vector<std::vector<float>>{c.moves}));
    }
}

}  // namespace
