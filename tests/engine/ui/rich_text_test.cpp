/*
 * Checks the splitting of marked-up text into runs of one colour and size, and the detection of
 * CJK characters in UTF-8 text. The parser takes a text and a base colour and returns the runs in
 * order, which the tests compare one by one with a table. The detector takes the text as written,
 * tags and broken byte sequences included, and answers yes or no.
 */
#include <gtest/gtest.h>

#include "engine/ui/font_script.h"
#include "engine/ui/rich_text.h"

namespace {

using engine::Color;
using engine::ui::containsCjk;
using engine::ui::parseRichText;
using engine::ui::TextRun;

constexpr Color kBase{1, 1, 1, 0.5f};  // half transparent: tag colours take the alpha
constexpr Color kRed{1, 0, 0, 0.5f};
constexpr Color kGreen{0, 1, 0, 0.5f};

TEST(RichText, ParsesColourTagsAndKeepsWhatIsNotATag) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // A closing tag pairs with the nearest open one, and the outer colour returns after it. An
    // opening tag counts only if its closing tag follows, so an unclosed outer tag stays as text
    // while the inner pair still works. Neighbours of the same look join into one run, and empty
    // stretches give none. A tag's own alpha multiplies the base: 0x80 is 128 / 255, times 0.5 is
    // about 0.251.
    const Case cases[] = {
        {"plain", {{"plain", kBase}}},
        {"", {}},
        {"Get <color=#FF0000>50</color> coins", {{"Get ", kBase}, {"50", kRed}, {" coins", kBase}}},
        {"<color=#ff000080>x</color>", {{"x", {1, 0, 0, 128.0f / 255.0f * 0.5f}}}},
        {"<COLOR=#00FF00>ok</Color>", {{"ok", kGreen}}},
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
         {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", kBase}}},
        // Malformed pieces stay as written.
        {"<color=red>x</color>", {{"<color=red>x</color>", kBase}}},
        {"<color=#12>x", {{"<color=#12>x", kBase}}},
        {"<color=#FF0000>never closed", {{"<color=#FF0000>never closed", kBase}}},
        {"closes nothing</color>", {{"closes nothing</color>", kBase}}},
        {"<color=#FF0000>a<color=#00FF00>b</color>", {{"<color=#FF0000>a", kBase}, {"b", kGreen}}},
        {"1 < 2 and <b>bold</b>", {{"1 < 2 and <b>bold</b>", kBase}}},
        {"<color=#FF0000></color>", {}},
        {"<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
    };
    for (const auto& c : cases) {
        auto runs = parseRichText(c.text, kBase);
        // Both lists are indexed together below, so a different length has to end the test first.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6) << c.text;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6) << c.text;
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6) << c.text;
        }
    }
}

TEST(RichText, SizeTagsGiveAStretchItsOwnSizeApartFromTheColours) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // A size of 0 in a run means that no size tag covers it, and a tag asking for 0 is left as
    // text. In the overlapping case the colour ends before c while the size goes on, so c is back
    // to the base colour at 30.
    const Case cases[] = {
        {"Free spin in <size=36>00:09:59</size>",
         {{"Free spin in ", kBase, 0}, {"00:09:59", kBase, 36}}},
        {"<size=20>a<size=40>b</size>c</size>",
         {{"a", kBase, 20}, {"b", kBase, 40}, {"c", kBase, 20}}},
        // Colours and sizes pair among their own kind, so they may overlap.
        {"<color=#FF0000>a<size=30>b</color>c</size>",
         {{"a", kRed, 0}, {"b", kRed, 30}, {"c", kBase, 30}}},
        {"<SIZE=12>x</Size>", {{"x", kBase, 12}}},
        // Not a size, or not paired: stays as written.
        {"<size=big>x</size>", {{"<size=big>x</size>", kBase, 0}}},
        {"<size=0>x</size>", {{"<size=0>x</size>", kBase, 0}}},
        {"<size=36>never closed", {{"<size=36>never closed", kBase, 0}}},
        {"a</size>", {{"a</size>", kBase, 0}}},
    };
    for (const auto& c : cases) {
        auto runs = parseRichText(c.text, kBase);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            // Sizes are compared exactly, as they are small whole numbers taken straight from the
            // tag.
            EXPECT_EQ(runs[i].size, c.runs[i].size) << c.text;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6) << c.text;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6) << c.text;
        }
    }
}

TEST(FontScript, CjkIsFoundAnywhereInTheText) {
    struct Case {
        const char* text;
        bool cjk;
    };
    // Kana and Hangul count as well as Han characters, and one character anywhere is enough. The
    // escapes spell UTF-8 bytes: EF BC 81 is U+FF01 and F0 A0 80 80 is U+20000. A sequence that is
    // cut short or has no lead byte must give false.
    const Case cases[] = {
        {"Level 12", false},
        {"Café déjà vu", false},  // Latin with accents stays Latin
        {"关卡 12", true},
        {"Level 第3关", true},
        {"ひらがな", true},
        {"한국어", true},
        {"Hi\xEF\xBC\x81", true},    // full-width exclamation mark
        {"\xE4\xB8", false},         // a CJK character cut short
        {"\x80\xBF plain", false},   // stray continuation bytes
        {"\xF0\xA0\x80\x80", true},  // extension B, four bytes
        {"<color=#FF0000>金币</color>", true},
    };
    for (const auto& c : cases) EXPECT_EQ(containsCjk(c.text), c.cjk) << c.text;
}

}  // namespace
