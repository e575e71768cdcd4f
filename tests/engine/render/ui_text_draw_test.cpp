/*
 * Checks text from layout to pixels: which face supplies a glyph, where lines break, what a glyph
 * hook moves and what size a text reports. The drawing tests build a small canvas in a UiScreen,
 * draw it and measure the ink, while the layout tests call layoutText with the renderer's own
 * glyph cache and draw nothing. Limits on ink are loose bounds around expected widths, whereas
 * positions moved by the hook are compared exactly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/glyph_cache.h"
#include "engine/render/text_layout.h"
#include "engine/ui/text.h"
#include "ui_screen.h"

namespace {

using engine::render::FontFace;
using ui_drawing_testing::UiScreen;

// A 400 x 200 canvas shown one unit to a pixel, with a text box in each half.
constexpr const char* kTwoTexts = R"({"name": "Canvas",
  "components": [{"type": "Canvas", "referenceResolution": [400, 200]}],
  "children": [
    {"name": "Chinese", "components": [
      {"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [10, -10], "sizeDelta": [380, 80]},
      {"type": "Text", "text": "欢迎来到墨水之旅", "fontSize": 40, "alignment": "middleLeft"}]},
    {"name": "Latin", "components": [
      {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 10], "sizeDelta": [380, 80]},
      {"type": "Text", "text": "Hello ink", "fontSize": 40, "alignment": "middleLeft"}]}
  ]})";

TEST(UiTextDrawing, TextsInkTheirOwnRectanglesOnly) {
    UiScreen s(400, 200);
    ASSERT_TRUE(s.sdl);
    s.build(kTwoTexts);
    s.draw();
    // The picture is written before the checks, so it is there to look at even when they fail.
    if (const char* dir = std::getenv("INKFLOW_SHOTS")) {
        engine::render::savePng(*s.pixels, std::string(dir) + "/ui_texts.png", s.t.log);
    }
    // Canvas offsets count upwards and pixel rows count downwards. The first box hangs 10 below
    // the top edge and is 80 high, so it covers rows 10 to 90; the second stands 10 above the
    // bottom of 200 and covers rows 110 to 190.
    auto chinese = s.inkIn(10, 10, 390, 90);
    auto latin = s.inkIn(10, 110, 390, 190);
    // Eight ideographs at 40 px run about 320 px wide; "Hello ink" about 180.
    EXPECT_GT(chinese.count, 1500);
    EXPECT_GT(chinese.maxX - chinese.minX, 280);
    EXPECT_GT(latin.count, 800);
    EXPECT_GT(latin.maxX - latin.minX, 150);
    EXPECT_EQ(s.inkIn(0, 90, 400, 110).count, 0) << "nothing between the two boxes";
    EXPECT_EQ(s.t.captured.lines().size(), 0u);
}

// The coverage pattern of one character drawn alone at 48 px, cut to its ink.
std::vector<bool> patternOf(UiScreen& s, engine::ui::Text& text, const std::string& glyph,
                            ui_drawing_testing::Ink& ink) {
    // The same Text component is reused, so successive patterns differ in nothing but the
    // character.
    text.setText(glyph);
    s.draw();
    ink = s.ink();
    std::vector<bool> bits;
    // The ink bounds are inclusive, hence <=. They come from the low threshold in lit, while a bit
    // needs red above 128, so faint edge pixels widen the pattern but are stored as false.
    for (int y = ink.minY; y <= ink.maxY; ++y) {
        for (int x = ink.minX; x <= ink.maxX; ++x) bits.push_back(s.at(x, y)[0] > 128);
    }
    return bits;
}

// Asks the glyph cache first which face provides each character, then compares drawn shapes,
// because a cache entry alone does not show what reached the screen.
TEST(UiTextDrawing, ChineseComesFromTheCjkFaceNotAsMissingGlyphBoxes) {
    UiScreen s(200, 200);
    ASSERT_TRUE(s.sdl);
    // Anchors from 0 to 1 with a zero sizeDelta stretch the text box over the whole canvas, and
    // the text starts empty because patternOf sets it.
    auto* canvas = s.build(R"({"name": "Canvas",
      "components": [{"type": "Canvas", "referenceResolution": [200, 200]}],
      "children": [{"name": "T", "components": [
        {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "", "fontSize": 48}]}]})");
    auto* text = canvas->find("T")->get<engine::ui::Text>();

    auto& glyphs = s.renderer->uiDrawing().glyphs();
    ASSERT_TRUE(glyphs.available());
    const auto* mouth = glyphs.glyph(U'口', 48, false);
    ASSERT_TRUE(mouth);
    EXPECT_TRUE(mouth->provided);
    EXPECT_EQ(mouth->face, FontFace::Cjk);
    EXPECT_EQ(glyphs.glyph(U'A', 48, false)->face, FontFace::Latin);
    // U+E000 is a private-use code point, picked as one that neither face provides. The lookup is
    // still expected to return an entry, with provided false, and that entry is what draws the
    // box.
    EXPECT_FALSE(glyphs.glyph(U'\uE000', 48, false)->provided);

    ui_drawing_testing::Ink mouthInk, boxInk;
    auto drawn = patternOf(s, *text, "口", mouthInk);
    auto box = patternOf(s, *text, "\uE000", boxInk);
    ASSERT_FALSE(mouthInk.empty());
    ASSERT_FALSE(boxInk.empty());
    // Both ends of the ink range are lit pixels, so a width is the difference plus one: columns 10
    // to 12 are 3 wide.
    int mouthW = mouthInk.maxX - mouthInk.minX + 1, boxW = boxInk.maxX - boxInk.minX + 1;
    int mouthH = mouthInk.maxY - mouthInk.minY + 1, boxH = boxInk.maxY - boxInk.minY + 1;
    // The bits are a flat list without row lengths, so the sizes are compared as well; a 2 by 6
    // and a 3 by 4 pattern both hold 12 bits.
    bool sameShape = mouthW == boxW && mouthH == boxH && drawn == box;
    EXPECT_FALSE(sameShape) << "口 is drawn as the missing-glyph box";
    // The ideograph is a square about as wide as it is tall; the box is a tall rectangle.
    EXPECT_NEAR(static_cast<float>(mouthW) / static_cast<float>(mouthH), 0.85f, 0.2f);
}

TEST(UiTextDrawing, MixedChineseAndLatinShareOneBaseline) {
    UiScreen s(400, 100);
    ASSERT_TRUE(s.sdl);
    auto& glyphs = s.renderer->uiDrawing().glyphs();
    ASSERT_TRUE(glyphs.available());
    engine::ui::TextRun run{"Ink 墨水 ok", engine::Color::white()};
    auto block = engine::render::layoutText(glyphs, {&run, 1}, {40, 1, false, true}, 0);
    // Asserted before indexing, since the lines below read lines[0] and fixed glyph positions.
    ASSERT_EQ(block.lines.size(), 1u);
    const auto& line = block.lines[0].glyphs;
    // Nine code points, spaces included: I, n, k and a space are 0 to 3, the two ideographs 4 and
    // 5, another space 6, then o and k at 7 and 8.
    ASSERT_EQ(line.size(), 9u);
    EXPECT_EQ(line[4].glyph->face, FontFace::Cjk);
    EXPECT_EQ(line[0].glyph->face, FontFace::Latin);
    EXPECT_EQ(line[8].glyph->face, FontFace::Latin);
    // Pens advance through both faces without gaps or overlaps.
    for (size_t i = 1; i < line.size(); ++i) {
        EXPECT_FLOAT_EQ(line[i].x, line[i - 1].x + line[i - 1].glyph->advance);
    }
}

// One text laid out in one width. Each entry of lines stands for an expected line, and its first
// code point is the part that gets compared.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;  // the codepoints each line starts with
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case instead of
// the raw bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name << " (\"" << c.text << "\" in " << c.width << ")";
}

class UiTextWrap : public ::testing::TestWithParam<WrapCase> {};

// With ideographs 20 wide, a limit of 65 holds three (60) and the fourth starts line two. With a
// limit of 45 two would fit, but the comma after them may not begin a line, so the second
// ideograph moves down with it. "inkinkinkink" has no place to break, so it is cut after "inkin"
// at 50, then after "kinki", which leaves "nk".
TEST_P(UiTextWrap, BreaksWhereTheScriptAllows) {
    const WrapCase& c = GetParam();
    UiScreen s(16, 16);
    ASSERT_TRUE(s.sdl);
    auto& glyphs = s.renderer->uiDrawing().glyphs();
    ASSERT_TRUE(glyphs.available());
    engine::ui::TextRun run{c.text, engine::Color::white()};
    auto block = engine::render::layoutText(glyphs, {&run, 1}, {20, 1, false, false}, c.width);
    // A wrong number of lines ends the test here, before the loop indexes both lists together.
    ASSERT_EQ(block.lines.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
        ASSERT_FALSE(block.lines[i].glyphs.empty()) << "line " << i;
        auto first = engine::render::decodeUtf8(c.lines[i]);
        EXPECT_EQ(block.lines[i].glyphs.front().glyph->codepoint, first.front()) << "line " << i;
        // The extra pixel allows for rounding in the summed advances.
        EXPECT_LE(block.lines[i].width, c.width + 1) << "line " << i;
    }
}

// At 20 px an ideograph is 20 wide, "pour" 46, "the ink" 70 and "inkin" 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiTextWrap,
    ::testing::Values(WrapCase{"words_at_spaces", "pour the ink", 60, {"p", "t", "i"}},
                      WrapCase{"line_breaks_always", "a\nb", 500, {"a", "b"}},
                      WrapCase{"ideographs_anywhere", "欢迎来到墨水", 65, {"欢", "到"}},
                      WrapCase{"no_comma_at_line_start", "欢迎，来到", 45, {"欢", "迎", "来"}},
                      WrapCase{"long_word_splits", "inkinkinkink", 50, {"i", "k", "n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiTextDrawing, GlyphHookMovesThePixels) {
    UiScreen s(300, 100);
    ASSERT_TRUE(s.sdl);
    auto* canvas = s.build(R"({"name": "Canvas",
      "components": [{"type": "Canvas", "referenceResolution": [300, 100]}],
      "children": [{"name": "T", "components": [
        {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "HI", "fontSize": 40, "alignment": "middleLeft"}]}]})");
    s.draw();
    auto before = s.ink();
    ASSERT_FALSE(before.empty());
    // An ASSERT inside the lambda returns from the lambda, not from the test. The hook would then
    // leave the quads unmoved and the comparison of maxX below would fail too.
    canvas->find("T")->get<engine::ui::Text>()->setGlyphHook([](engine::ui::GlyphMesh& mesh) {
        ASSERT_EQ(mesh.lines.size(), 1u);
        ASSERT_EQ(mesh.lines[0].quads.size(), 2u);
        // Spread the letters: the second moves 50 px right, the first stays.
        mesh.lines[0].quads[1].move({50, 0});
    });
    s.draw();
    auto after = s.ink();
    // The first letter holds the left edge and the second the right edge, so minX stays and maxX
    // grows by exactly 50. An equal count shows that no ink was clipped or covered by the move.
    EXPECT_EQ(after.minX, before.minX);
    EXPECT_EQ(after.maxX, before.maxX + 50);
    EXPECT_EQ(after.count, before.count);
}

// Measures without drawing a frame; the canvas and the RectLayout are given no sizes, so the
// result has to come from the text itself.
TEST(UiTextDrawing, MeasureGivesTheSizeTheTextNeeds) {
    UiScreen s(16, 16);
    ASSERT_TRUE(s.sdl);
    auto* canvas = s.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "T", "components": [{"type": "RectLayout"},
        {"type": "Text", "text": "<color=#ff0000>two</color> words", "fontSize": 30}]}]})");
    auto* text = canvas->find("T")->get<engine::ui::Text>();
    auto one = text->preferredSize();
    ASSERT_TRUE(one);
    // A limit of 0.7 of the one-line width cannot hold "two words" on one line, which forces the
    // break at the space.
    auto wrapped = text->preferredSize(one->x * 0.7f);
    ASSERT_TRUE(wrapped);
    // The tags take no room; one line is about a line skip high, two lines twice that.
    EXPECT_GT(one->x, 100);
    // Nine characters are visible. Tags laid out as text would add another 23 and push the width
    // far beyond this bound.
    EXPECT_LT(one->x, 200);
    // 30 * 1.16 is 34.8, so one line may measure from 31.8 to 37.8.
    EXPECT_NEAR(one->y, 30 * 1.16f, 3);
    EXPECT_LT(wrapped->x, one->x * 0.7f);
    EXPECT_NEAR(wrapped->y, one->y * 2, 3);
}

}  // namespace
