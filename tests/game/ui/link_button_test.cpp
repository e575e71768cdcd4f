/*
 * Checks how a link gets its underline: CreateLink measures the text and one underscore, works out
 * how many underscores fit, and writes them into a copy of the text placed as its child. Widths
 * come from a table the tests fill in, so a width has to be set before the call that measures it.
 * CreateLink adds a further underline each time, while RecreateOn replaces the old one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/ui/link_button.h"
#include "widget_fixture.h"

namespace {

using engine::Node;
using engine::ui::Text;

class LinkButtonTest : public widget_testing::WidgetTest {
  protected:
    // LinkButton is registered before the scene is built because the JSON names it. With
    // underscores 10 units wide, a text's width divided by 10 is the unrounded count.
    LinkButtonTest() {
        t.registry.add<LinkButton>(LinkButton::TypeName);
        metrics.widths["_"] = 10;
        build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Terms", "components": [
            {"type": "RectLayout", "sizeDelta": [300, 60]},
            {"type": "Text", "text": "Terms", "fontSize": 28, "bold": true, "color": "#5a3e36"},
            {"type": "Button"}, {"type": "LinkButton"}]}]})");
        frames(1);
    }
    Node& terms() { return *find("Canvas/Terms"); }
    Text& text() { return *terms().get<Text>(); }
    LinkButton& link() { return *terms().get<LinkButton>(); }
};

TEST_F(LinkButtonTest, TheUnderlineHoldsAsManyUnderscoresAsTheTextIsWide) {
    struct Case {
        float width;  // of the text, in underscores of 10
        int underscores;
    };
    // A half goes to the even neighbour: 6.5 gives 6, 7.5 gives 8 and 8.5 gives 8. Widths of 4 and
    // 0 would round to 0 but are raised to 1, so a line is still drawn.
    const Case cases[] = {{74, 7}, {65, 6}, {75, 8}, {85, 8}, {25, 2}, {4, 1}, {0, 1}, {300, 30}};
    for (const Case& c : cases) {
        metrics.widths["Terms"] = c.width;
        // Each pass adds another underline to the same text, and the underline field points to the
        // newest, which is the one checked.
        link().CreateLink(&text());
        ASSERT_NE(link().underline, nullptr);
        EXPECT_EQ(link().underline->text(), std::string(static_cast<size_t>(c.underscores), '_'))
            << c.width;
    }
}

TEST_F(LinkButtonTest, TheUnderlineIsAStretchedCopyOfTheText) {
    metrics.widths["Terms"] = 50;
    link().CreateLink(&text());
    Text& line = *link().underline;
    Node& copy = line.node();
    EXPECT_EQ(copy.name(), "Underline");
    EXPECT_EQ(copy.parent(), &terms());
    EXPECT_EQ(line.fontSize(), 28);
    EXPECT_TRUE(line.bold());
    EXPECT_EQ(line.color(), text().color());
    auto* rect = copy.get<engine::ui::RectLayout>();
    ASSERT_NE(rect, nullptr);
    // Anchors at both corners with no size or offset of its own make the copy cover the text's box
    // exactly, so it follows the text if that is resized.
    EXPECT_EQ(rect->anchorMin(), (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (engine::Vec2{1, 1}));
    EXPECT_EQ(rect->sizeDelta(), (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(copy.localScale(), (engine::Vec3{1, 1, 1}));
    // The copy has to lose the Button that the original carries. Otherwise it would take clicks
    // itself and the link's listeners would not hear them.
    EXPECT_EQ(copy.get<engine::ui::Button>(), nullptr);
    EXPECT_EQ(text().text(), "Terms") << "the text itself is untouched";
}

TEST_F(LinkButtonTest, ATapOnTheUnderlineIsATapOnTheLink) {
    metrics.widths["Terms"] = 50;
    link().CreateLink(&text());
    int clicks = 0;
    terms().get<engine::ui::Button>()->onClick().add([&clicks] { ++clicks; });
    // The centre of the 750 by 1334 screen, where the link sits. The underline lies over the text
    // there, so the click has to reach the Button on its parent.
    tap({375, 667});
    EXPECT_EQ(clicks, 1);
}

TEST_F(LinkButtonTest, ASecondCallAddsASecondUnderline) {
    metrics.widths["Terms"] = 74;
    link().CreateLink(&text());
    Text* first = link().underline;
    link().CreateLink(&text());
    ASSERT_EQ(terms().childCount(), 2u);
    EXPECT_EQ(terms().child(0), &first->node());
    // The field moves on to the newest line, while the first one stays in place as child 0 with
    // its text unchanged.
    EXPECT_EQ(terms().child(1), &link().underline->node());
    EXPECT_EQ(terms().child(1)->name(), "Underline");
    EXPECT_NE(link().underline, first);
    EXPECT_EQ(first->text(), "_______");
}

// A text whose words change (another language) keeps one underline, measured anew.
TEST_F(LinkButtonTest, RecreatingReplacesTheUnderlineForTheNewWords) {
    metrics.widths["Terms"] = 74;
    LinkButton::RecreateOn(&text());
    Text* first = link().underline;
    ASSERT_NE(first, nullptr);
    text().setText("Conditions");
    metrics.widths["Conditions"] = 118;
    LinkButton::RecreateOn(&text());
    // The children are counted after a frame, by which time the old underline has to be gone.
    frames(1);
    ASSERT_EQ(terms().childCount(), 1u);
    EXPECT_EQ(terms().child(0), &link().underline->node());
    // 118 / 10 is 11.8, which rounds to 12, measured from the new words and not the old.
    EXPECT_EQ(link().underline->text(), std::string(12, '_'));
}

TEST_F(LinkButtonTest, TheWidthsAndTheCountGoToTheDebugLog) {
    metrics.widths["Terms"] = 74;
    t.captured.clear();
    link().CreateLink(&text());
    EXPECT_TRUE(t.captured.contains("underscore width 10"));
    EXPECT_TRUE(t.captured.contains("text width 74"));
    EXPECT_TRUE(t.captured.contains("underscores 7"));
}

TEST_F(LinkButtonTest, AMissingTextDoesNothingAndLogsNothing) {
    t.captured.clear();
    link().CreateLink(nullptr);
    // A null text is accepted quietly: no child is added and the field stays null, so code that
    // reads it has to check first.
    EXPECT_EQ(link().underline, nullptr);
    EXPECT_EQ(terms().childCount(), 0u);
    EXPECT_TRUE(t.captured.lines().empty());
}

TEST(LinkButtonCount, UnmeasurableWidthsStillGiveOneUnderscore) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float text, underscore;
        int n;
    };
    // A zero, negative or NaN underscore width, or a text width that is negative, NaN or infinite,
    // gives 1. A huge but finite width is held to 4096, which limits the string that gets built.
    const Case cases[] = {{74, 0, 1},   {74, -5, 1},  {nan, 10, 1},      {74, nan, 1},
                          {inf, 10, 1}, {-30, 10, 1}, {1e12f, 10, 4096}, {6.5f, 1, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(LinkButton::UnderscoreCount(c.text, c.underscore), c.n)
            << c.text << " / " << c.underscore;
    }
}

}  // namespace
