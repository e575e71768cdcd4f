/*
 * Taps the tabs of a toggle group and checks which are on afterwards, both when the group must
 * keep one on and when it may have none. `makeTabs` builds tabs A, B and C with A on, `tap`
 * presses one by its x position, and `toggle` looks one up by name to read its state or change it
 * directly.
 */
#include "engine/ui/toggle.h"
#include "ui_boxes.h"
#include "ui_fixture.h"

namespace {

using engine::ui::Toggle;
using engine::ui::ToggleGroup;
using ui_testing::box;
using ui_testing::canvas;

std::string tab(const std::string& name, float x, bool on) {
    return box(name, x, 100, 100, 100,
               R"({"type": "Image"}, {"type": "Toggle", "group": true, "checkmark": "Mark",
                   "isOn": )" +
                   std::string(on ? "true" : "false") + "}",
               R"({"name": "Mark"})");
}

struct ToggleTest : ui_testing::UiTest {
    Toggle* toggle(const char* name) {
        return find(std::string("Canvas/Tabs/") + name)->get<Toggle>();
    }
    // The tabs are 100 px wide and start at x = 0, 200 and 400, so 50, 250 and 450 hit the middle
    // of A, B and C. y = 150 is half their height.
    void tap(float x) {
        down({x, 150});
        up({x, 150});
    }
    void makeTabs(bool allowSwitchOff) {
        build(canvas(
            box("Tabs", 0, 0, 750, 300,
                R"({"type": "ToggleGroup", "allowSwitchOff": )" +
                    std::string(allowSwitchOff ? "true" : "false") + "}",
                tab("A", 0, true) + "," + tab("B", 200, false) + "," + tab("C", 400, false))));
    }
};

TEST_F(ToggleTest, GroupKeepsOneOn) {
    makeTabs(false);
    ToggleGroup* group = find("Canvas/Tabs")->get<ToggleGroup>();
    ASSERT_EQ(group->toggles().size(), 3u);
    std::vector<std::string> changes;
    for (const char* n : {"A", "B", "C"}) {
        // `n` is captured by value because the loop variable moves on before the callbacks run.
        toggle(n)->onChanged().add(
            [&, n](bool on) { changes.push_back(n + std::string(on ? "+" : "-")); });
    }
    tap(250);
    EXPECT_EQ(group->activeToggle(), toggle("B"));
    EXPECT_FALSE(toggle("A")->isOn());
    EXPECT_FALSE(find("Canvas/Tabs/A/Mark")->activeSelf());
    EXPECT_TRUE(find("Canvas/Tabs/B/Mark")->activeSelf());
    tap(250);  // the one that is on stays on
    EXPECT_TRUE(toggle("B")->isOn());
    // The one switched off hears of it before the one switched on.
    EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+"}));

    toggle("C")->setIsOn(true, false);
    EXPECT_EQ(group->activeToggle(), toggle("C"));
    EXPECT_FALSE(toggle("B")->isOn());
}

TEST_F(ToggleTest, SwitchingOffWhenAllowedAndLeavingTheGroup) {
    makeTabs(true);
    // A is on from the start, so this tap switches it off and leaves the group with none.
    tap(50);
    EXPECT_EQ(find("Canvas/Tabs")->get<ToggleGroup>()->activeToggle(), nullptr);

    toggle("B")->setGroup(nullptr);
    tap(250);
    tap(450);
    EXPECT_TRUE(toggle("B")->isOn()) << "no longer in the group";
    EXPECT_TRUE(toggle("C")->isOn());
}

}  // namespace
