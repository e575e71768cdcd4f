/*
 * Checks how UI components are read from JSON, once with good data and once with bad. The first
 * test builds a single tree that holds the controls, expects a silent log, and compares the values
 * read back with those in the text. The second builds one small object per mistake and expects a
 * single log line that names the object and the field. Both go through the fixture's `build`,
 * which passes "test" as the source name, and both read the log captured by the test world.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

struct UiJsonTest : ui_testing::UiTest {};

TEST_F(UiJsonTest, EveryControlIsBuiltFromData) {
    build(R"({"name": "Canvas", "components": [
        {"type": "Canvas", "referenceResolution": [720, 1280], "match": 0.5, "sortingOrder": 3}],
      "children": [
        {"name": "Icon", "components": [
          {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "pivot": [0, 1],
           "anchoredPosition": [4, 5], "sizeDelta": [200, 80]},
          {"type": "Image", "atlas": "Common", "sprite": "coin", "color": [1, 0, 0, 0.5],
           "material": "Grey", "raycastTarget": false, "preserveAspect": true, "sliced": true,
           "fillMethod": "vertical", "fillAmount": 0.3}]},
        {"name": "Label", "components": [
          {"type": "Text", "text": "Hi", "fontSize": 28, "color": "#00FF00", "alignment": "topRight",
           "lineSpacing": 1.2, "horizontalOverflow": "overflow", "verticalOverflow": "overflow",
           "richText": false}]},
        {"name": "Ok", "components": [{"type": "Button", "interactable": false,
           "pressedTint": [0.5, 0.5, 0.5]}]},
        {"name": "Tabs", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}],
         "children": [{"name": "T", "components": [{"type": "Toggle", "isOn": true, "group": true}]}]},
        {"name": "List", "components": [{"type": "ScrollView", "horizontal": false,
           "movementType": "clamped", "inertia": false, "decelerationRate": 0.5, "elasticity": 0.2,
           "content": "C"}], "children": [{"name": "C", "components": [{"type": "RectLayout"}]}]},
        {"name": "Row", "components": [{"type": "HorizontalLayoutGroup", "spacing": 6,
           "controlChildHeight": true, "childAlignment": "bottomCenter", "fitWidth": true,
           "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}}]},
        {"name": "Col", "components": [{"type": "VerticalLayoutGroup", "controlChildWidth": true}]},
        {"name": "Grid", "components": [{"type": "GridLayoutGroup", "cellSize": [120, 140],
           "spacing": [8, 9], "constraint": "fixedRowCount", "constraintCount": 3}]},
        {"name": "Mask", "components": [{"type": "RectMask"}]}
      ]})");
    // The message after `<<` is evaluated only when the check fails, that is when there is at
    // least one line, so `lines()[0]` exists whenever it is read.
    EXPECT_TRUE(t.captured.lines().empty()) << t.captured.lines()[0].text;

    auto& canvas = *find("Canvas")->get<ui::Canvas>();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments;
    // the same goes for the other braced values below.
    EXPECT_EQ(canvas.referenceResolution(), (Vec2{720, 1280}));
    EXPECT_EQ(canvas.match(), 0.5f);
    EXPECT_EQ(canvas.sortingOrder(), 3);

    auto& layout = *find("Canvas/Icon")->get<ui::RectLayout>();
    EXPECT_EQ(layout.anchorMax(), (Vec2{1, 0.5f}));
    EXPECT_EQ(layout.pivot(), (Vec2{0, 1}));
    EXPECT_EQ(layout.anchoredPosition(), (Vec2{4, 5}));
    EXPECT_EQ(layout.sizeDelta(), (Vec2{200, 80}));

    auto& image = *find("Canvas/Icon")->get<ui::Image>();
    EXPECT_EQ(image.sprite(), (ui::SpriteRef{"Common", "coin", "", ""}));
    EXPECT_EQ(image.color(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(image.material(), "Grey");
    EXPECT_FALSE(image.raycastTarget());
    EXPECT_TRUE(image.preserveAspect());
    EXPECT_TRUE(image.sliced());
    EXPECT_EQ(image.fillMethod(), ui::FillMethod::Vertical);
    // The data names no fill origin, so this is the default that goes with a vertical fill.
    EXPECT_EQ(image.fillOrigin(), ui::FillOrigin::Bottom);
    // 0.3 has no exact binary form, so the comparison allows for rounding. Values such as 0.5 are
    // exact and can be compared with EXPECT_EQ.
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.3f);

    auto& text = *find("Canvas/Label")->get<ui::Text>();
    EXPECT_EQ(text.text(), "Hi");
    EXPECT_EQ(text.fontSize(), 28);
    // Each pair of hex digits is one channel, so FF becomes 1 and 00 becomes 0. The text has no
    // alpha, which then defaults to 1.
    EXPECT_EQ(text.color(), (Color{0, 1, 0, 1}));
    // The JSON word puts the vertical part first ("topRight"), while the struct takes the
    // horizontal part first.
    EXPECT_EQ(text.alignment(), (ui::Alignment{ui::HAlign::Right, ui::VAlign::Top}));
    EXPECT_FLOAT_EQ(text.lineSpacing(), 1.2f);
    EXPECT_EQ(text.horizontalOverflow(), ui::HorizontalOverflow::Overflow);
    EXPECT_EQ(text.verticalOverflow(), ui::VerticalOverflow::Overflow);
    EXPECT_FALSE(text.richText());

    auto& ok = *find("Canvas/Ok")->get<ui::Button>();
    EXPECT_FALSE(ok.interactable());
    // An array of three numbers leaves alpha at 1, like the hex form above.
    EXPECT_EQ(ok.pressedTint(), (Color{0.5f, 0.5f, 0.5f, 1}));

    auto& toggle = *find("Canvas/Tabs/T")->get<ui::Toggle>();
    EXPECT_TRUE(toggle.isOn());
    // The data says only `"group": true`; the toggle finds the group itself, here on its parent.
    EXPECT_EQ(toggle.group(), find("Canvas/Tabs")->get<ui::ToggleGroup>());
    EXPECT_TRUE(toggle.group()->allowSwitchOff());

    auto& list = *find("Canvas/List")->get<ui::ScrollView>();
    EXPECT_FALSE(list.horizontal());
    EXPECT_EQ(list.movement(), ui::ScrollView::Movement::Clamped);
    EXPECT_FALSE(list.inertia());
    EXPECT_FLOAT_EQ(list.decelerationRate(), 0.5f);
    EXPECT_FLOAT_EQ(list.elasticity(), 0.2f);
    // `content` is given as a name in the data and resolved to the child node called "C".
    EXPECT_EQ(list.content(), find("Canvas/List/C"));
    EXPECT_EQ(list.viewport(), find("Canvas/List")) << "no Viewport child: the view itself";

    auto& row = *find("Canvas/Row")->get<ui::HorizontalLayoutGroup>();
    EXPECT_FLOAT_EQ(row.spacing(), 6);
    EXPECT_TRUE(row.controlChildHeight());
    EXPECT_TRUE(row.fitWidth());
    EXPECT_EQ(row.childAlignment(), (ui::Alignment{ui::HAlign::Center, ui::VAlign::Bottom}));
    EXPECT_EQ(row.padding().bottom, 4);
    EXPECT_TRUE(find("Canvas/Col")->get<ui::VerticalLayoutGroup>()->controlChildWidth());

    auto& grid = *find("Canvas/Grid")->get<ui::GridLayoutGroup>();
    EXPECT_EQ(grid.cellSize(), (Vec2{120, 140}));
    EXPECT_EQ(grid.spacing(), (Vec2{8, 9}));
    EXPECT_EQ(grid.constraint(), ui::GridLayoutGroup::Constraint::FixedRowCount);
    EXPECT_EQ(grid.constraintCount(), 3);
}

TEST_F(UiJsonTest, BadFieldsAreNamedInOneLineEach) {
    // `message` is only a part of the expected line, so a case can quote the start of a long list
    // of allowed values and leave out the rest.
    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "Text", "alignment": "middle"})",
         R"("alignment" is "middle", not one of topLeft)"},
        {R"({"type": "Image", "fillMethod": "spiral"})",
         R"("fillMethod" is "spiral", not one of none, horizontal, vertical, radial360)"},
        {R"({"type": "Image", "fillMethod": "horizontal", "fillOrigin": "top"})",
         R"("fillOrigin" does not fit the fill method)"},
        {R"({"type": "Text", "fontSize": "big"})", R"("fontSize" must be a whole number)"},
        {R"({"type": "Image", "color": "#GG0000"})", R"("color" must be "#RRGGBB")"},
        {R"({"type": "Canvas", "match": 2})", R"("match" must be from 0 to 1)"},
        {R"({"type": "GridLayoutGroup", "constraintCount": 0})",
         R"("constraintCount" must be 1 or more)"},
        {R"({"type": "HorizontalLayoutGroup", "padding": [1, 2]})", R"("padding" must be {)"},
    };
    for (const auto& c : cases) {
        // Without this, lines from earlier cases would be counted too and the check for exactly
        // one line would fail from the second case on.
        t.captured.clear();
        build(std::string(R"({"name": "Thing", "components": [)") + c.component + "]}");
        // ASSERT rather than EXPECT: it ends the test if the log is empty, before the messages
        // below could read a first line that is not there.
        ASSERT_EQ(t.captured.lines().size(), 1u) << c.component;
        EXPECT_TRUE(t.captured.contains(c.message)) << t.captured.lines()[0].text;
        // The line begins with the place of the mistake: the source name given by `build`, then
        // the object's name.
        EXPECT_TRUE(t.captured.contains("test: Thing: component")) << t.captured.lines()[0].text;
    }
}

}  // namespace
