/*
 * Exercises a scrolling list that binds data to a small pool of reusable entries, and the click
 * handler that gives an entry its cool-down. Scenes are built from JSON; data goes in through
 * SetData, and the tests then read back the entries, the layout padding, the scroll position and
 * the selections the list reported. In a recycled list the entries cover the view plus a small
 * cache, and padding before and after them stands in for the rows that have no entry. A list needs
 * a frame to start and an entry type before its data is set. The last test puts the widgets
 * together on a dialog and checks that the texts fit in two languages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../panels/map_fixture.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/game_host.h"
#include "game/level/result_texts.h"
#include "game/ui/data_grid.h"
#include "game/ui/item_render.h"
#include "game/ui/link_button.h"
#include "game/ui/text_spacing.h"
#include "game/ui/widget_click_handler.h"
#include "widget_fixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::ui::Toggle;

// An entry showing an int; it remembers what it was given.
class NumberRow : public ItemRender {
  public:
    // The registry and the by-name form of SetItemRender both look the type up under this string,
    // so it has to be registered before a list can create such entries.
    static constexpr const char* TypeName = "NumberRow";
    // Counts runs of the creation hook. It has to stay at 1 while an entry is recycled, which is
    // how the tests tell rebinding from rebuilding.
    int creations = 0;
    // One item per OnSetData call, in order, so its size tells how often the entry was bound.
    std::vector<int> shown;
    // Reads the element bound at this moment rather than the history in shown. Data that is
    // missing or is not an int gives -1, a value Range does not produce.
    int value() const {
        const int* v = GridDataAs<int>(renderData);
        return v ? *v : -1;
    }
    void OnSetData(const GridData& data) override {
        const int* v = GridDataAs<int>(data);
        shown.push_back(v ? *v : -1);
    }

  protected:
    // Counts instead of building anything, so a second run on the same entry shows up as 2.
    void OnCreateRender() override { ++creations; }
};

// Gives 0 to n - 1, so an element's value equals its index and the tests can compare either one.
// Zero gives an empty vector, which the empty grid case relies on.
std::vector<int> Range(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(i);
    return out;
}

// A list over the reference screen less 334 units of height: a view 1000 units tall and
// 750 wide, holding 10 rows of 100 (or 15 columns of 50 across).
struct ListShape {
    // Picks the scroll axis and the edge Content hangs from, but not the layout group or the
    // entry. A horizontal list has to set those two as well, as the far-end test does.
    bool vertical = true;
    // Becomes useLoopItems: true recycles entries, false makes one entry per element.
    bool loop = true;
    // Goes into the scene text unparsed, so it has to be one complete JSON component. fitHeight
    // lets Content grow with its rows and padding, which gives the view something to scroll.
    std::string layout = R"({"type": "VerticalLayoutGroup", "fitHeight": true})";
    std::string entry = "Prefabs/Row";
};

// Nests List, Viewport and Content: the ScrollView sits on List, the DataGrid and ToggleGroup on
// Viewport, and the layout group on Content. The tests find the grid by that path, so renaming a
// node here breaks them.
std::string ListScene(const ListShape& s) {
    // Content is pinned to the edge where the list starts, with its pivot on that edge, so it
    // grows away from the first row. A vertical list stretches across the width and grows down; a
    // horizontal one stretches over the height and grows to the right.
    std::string content =
        s.vertical
            ? R"({"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]})"
            : R"({"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]})";
    // The -334 leaves 167 units free above and below the list, an offset RowPoint depends on.
    // Clamped movement without inertia keeps a scroll position where a test puts it.
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "List", "components": [
        {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -334]},
        {"type": "ScrollView", "horizontal": )" +
           std::string(s.vertical ? "false" : "true") + R"(, "vertical": )" +
           std::string(s.vertical ? "true" : "false") + R"(,
         "movementType": "clamped", "inertia": false}],
       "children": [{"name": "Viewport", "components": [
          {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "ToggleGroup"},
          {"type": "DataGrid", "useLoopItems": )" +
           std::string(s.loop ? "true" : "false") + R"(}],
         "children": [{"name": "Content", "components": [)" +
           content + ", " + s.layout + "]}]}]}]}";
}

// The height of 100 is the step behind the vertical expectations: 10 rows fill the view of 1000.
constexpr const char* kRow = R"({"name": "Row", "components": [
  {"type": "RectLayout", "sizeDelta": [750, 100]}, {"type": "Image"}, {"type": "Toggle"}]})";
// The width of 50 gives 15 columns in a view 750 wide.
constexpr const char* kColumn = R"({"name": "Column", "components": [
  {"type": "RectLayout", "sizeDelta": [50, 1000]}, {"type": "Image"}, {"type": "Toggle"}]})";
// Has no Toggle, so the grid tests also cover entries that cannot show a selection.
constexpr const char* kCell = R"({"name": "Cell", "components": [
  {"type": "RectLayout", "sizeDelta": [200, 200]}, {"type": "Image"}]})";

// Holds the registered types, the entry assets and the log of selections. A test calls MakeList
// first and then sets data, so the very first selection is recorded too.
class DataGridTest : public widget_testing::WidgetTest {
  protected:
    // Runs before any scene is built, because the JSON names components by these type names and
    // the entries are loaded from these asset paths.
    DataGridTest() {
        t.registry.add<DataGrid>(DataGrid::TypeName);
        t.registry.add<NumberRow>(NumberRow::TypeName);
        t.registry.add<WidgetClickHandler>(WidgetClickHandler::TypeName);
        writeAsset("Prefabs/Row.json", kRow);
        writeAsset("Prefabs/Column.json", kColumn);
        writeAsset("Prefabs/Cell.json", kCell);
    }

    // Builds the list, lets it start, gives it its entry type and records selections.
    DataGrid& MakeList(const ListShape& shape = {}) {
        build(ListScene(shape));
        // The grid has to start and find its scroll view and layout before it is given an entry
        // type and data.
        frames(1);
        DataGrid& g = *find("Canvas/List/Viewport")->get<DataGrid>();
        g.SetItemRender<NumberRow>(shape.entry);
        // A cleared selection is kept as nullopt, apart from any int. The log belongs to the
        // fixture, so it goes on growing across lists until a test clears it.
        g.onItemSelected.add([this](const GridData& d) {
            const int* v = GridDataAs<int>(d);
            raised.push_back(v ? std::optional<int>(*v) : std::nullopt);
        });
        return g;
    }
    std::vector<int> Shown(const DataGrid& g) const {
        std::vector<int> out;
        // The cast holds because MakeList set NumberRow as the entry type. A test that puts in
        // another type must not call this.
        for (ItemRender* r : g.ItemRenders()) out.push_back(static_cast<NumberRow*>(r)->value());
        return out;
    }
    // The index counts entries, not elements. The two agree while the list is at its start or is
    // not recycled; at() throws if there is no such entry.
    Toggle* ToggleOf(const DataGrid& g, size_t i) const {
        return g.ItemRenders().at(i)->node().get<Toggle>();
    }
    // The screen point of row i of a vertical list scrolled to the top.
    static Vec2 RowPoint(int i) { return {375, 167 + 50 + 100 * static_cast<float>(i)}; }

    std::vector<std::optional<int>> raised;
};

TEST_F(DataGridTest, ARecycledListKeepsOnlyTheRowsInViewAndPadsTheRest) {
    DataGrid& g = MakeList();
    // With 10 rows in view and 1 in the cache, 11 entries are made. The other 89 rows become
    // bottom padding: 89 * 100 = 8900.
    g.SetData(MakeGridArray(Range(100)));
    EXPECT_EQ(g.ItemSpace(), 100);
    EXPECT_EQ(g.ViewItemCount(), 10);
    ASSERT_EQ(g.ItemRenders().size(), 11u);
    EXPECT_EQ(Shown(g), Range(11));
    EXPECT_FLOAT_EQ(g.Layout()->padding().top, 0);
    EXPECT_FLOAT_EQ(g.Layout()->padding().bottom, 8900);
    // Content gets its size from a layout pass, so a frame has to run first. Then 11 rows of 100
    // plus the padding of 8900 make 10000.
    frames(1);
    EXPECT_FLOAT_EQ(g.ContentSpace(), 10000) << "the padding keeps the whole list's size";

    // Scrolling to the bottom rebinds the same entries to the last rows.
    std::vector<ItemRender*> before = g.ItemRenders();
    // Position 1 is the top and 0 the bottom. The new start and data are expected at once, with no
    // frame in between.
    g.setVerticalPos(0);
    EXPECT_EQ(g.StartIndex(), 89) << "clamped to 100 - 10 - 1";
    EXPECT_EQ(g.ItemRenders(), before);
    std::vector<int> last;
    for (int i = 89; i < 100; ++i) last.push_back(i);
    // Starting at 89, the 11 entries cover 89 to 99, so the last row is bound and nothing is left
    // to pad below it.
    EXPECT_EQ(Shown(g), last);
    EXPECT_FLOAT_EQ(g.Layout()->padding().top, 8900);
    EXPECT_FLOAT_EQ(g.Layout()->padding().bottom, 0);
    for (ItemRender* r : g.ItemRenders()) EXPECT_EQ(static_cast<NumberRow*>(r)->creations, 1);

    // And back to the top.
    g.setVerticalPos(1);
    EXPECT_EQ(g.StartIndex(), 0);
    EXPECT_EQ(Shown(g), Range(11));
    EXPECT_FLOAT_EQ(g.Layout()->padding().bottom, 8900);
}

TEST_F(DataGridTest, ScrollingPartWayShowsTheRowUnderTheTopOfTheView) {
    DataGrid& g = MakeList();
    g.SetData(MakeGridArray(Range(100)));
    frames(1);
    struct Case {
        float position;  // vertical, 1 = top
        int start;
    };
    // (10000 - 9000 f - 1000) / 100 rows above the view.
    const Case cases[] = {{1, 0}, {0.5f, 45}, {0.9f, 9}, {0.01f, 89}, {0.3f, 63}};
    for (const Case& c : cases) {
        g.setVerticalPos(c.position);
        EXPECT_EQ(g.StartIndex(), c.start) << c.position;
        EXPECT_EQ(Shown(g).front(), c.start) << c.position;
        // Top padding has to move in step with the start index. Otherwise the entries would be
        // laid out away from the rows they stand for.
        EXPECT_FLOAT_EQ(g.Layout()->padding().top, 100.0f * static_cast<float>(c.start));
    }
}

TEST_F(DataGridTest, AListThatIsNotRecycledHasAnEntryPerElement) {
    ListShape shape;
    shape.loop = false;
    DataGrid& g = MakeList(shape);
    g.SetData(MakeGridArray(Range(30)));
    EXPECT_EQ(g.ItemRenders().size(), 30u);
    EXPECT_FLOAT_EQ(g.Layout()->padding().bottom, 0);
    // Fewer elements destroy the entries beyond them; the rest are reused.
    std::vector<ItemRender*> before = g.ItemRenders();
    g.SetData(MakeGridArray(std::vector<int>{7, 8, 9}));
    ASSERT_EQ(g.ItemRenders().size(), 3u);
    // The three-iterator form of std::equal compares as many items as the first range has, here 3,
    // and before holds 30. Matching pointers mean the first entries were kept, not rebuilt.
    EXPECT_TRUE(std::equal(g.ItemRenders().begin(), g.ItemRenders().end(), before.begin()));
    EXPECT_TRUE(before[3]->node().isDestroyed());
    EXPECT_EQ(Shown(g), (std::vector<int>{7, 8, 9}));
}

TEST_F(DataGridTest, DerivedCountsFollowTheConstraintCount) {
    struct Case {
        const char* what;
        std::string layout;
        int n;
        int cc, cache, dataUnits, cacheUnits;
    };
    const std::string grid3 =
        R"({"type": "GridLayoutGroup", "cellSize": [200, 200], "constraint": "fixedColumnCount", "constraintCount": 3, "fitHeight": true})";
    const std::string list = R"({"type": "VerticalLayoutGroup", "fitHeight": true})";
    // With cc columns and n elements, the expected cache is cc + n % cc, and units are rows
    // rounded up. For n = 11 and cc = 3 the cache is 3 + 2 = 5, the data fills 4 rows and the
    // cache 2. An empty grid still keeps a cache of one full row.
    const Case cases[] = {
        {"3 columns, 10 elements", grid3, 10, 3, 4, 4, 2},
        {"3 columns, 9 elements", grid3, 9, 3, 3, 3, 1},
        {"3 columns, 11 elements", grid3, 11, 3, 5, 4, 2},
        {"3 columns, empty", grid3, 0, 3, 3, 0, 1},
        {"a list of 100", list, 100, 1, 1, 100, 1},
    };
    for (const Case& c : cases) {
        // Removes the last case's list, so that the path lookup in MakeList finds the new one. A
        // grid reference from an earlier case is dead from here on.
        t.world->clear();
        ListShape shape;
        shape.layout = c.layout;
        shape.entry = "Prefabs/Cell";
        DataGrid& g = MakeList(shape);
        g.SetData(MakeGridArray(Range(c.n)));
        EXPECT_EQ(g.DataCount(), c.n) << c.what;
        EXPECT_EQ(g.ConstraintCount(), c.cc) << c.what;
        EXPECT_EQ(g.CacheCount(), c.cache) << c.what;
        EXPECT_EQ(g.DataUnitCount(), c.dataUnits) << c.what;
        EXPECT_EQ(g.CacheUnitCount(), c.cacheUnits) << c.what;
    }
}

TEST_F(DataGridTest, ARecycledGridKeepsRowsOfCellsPlusTheCache) {
    ListShape shape;
    shape.layout =
        R"({"type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [10, 50], "constraint": "fixedColumnCount", "constraintCount": 3, "fitHeight": true})";
    shape.entry = "Prefabs/Cell";
    DataGrid& g = MakeList(shape);
    g.SetData(MakeGridArray(Range(40)));
    EXPECT_EQ(g.ItemSpace(), 250) << "cell plus spacing down the grid";
    EXPECT_EQ(g.ViewItemCount(), 4);
    // Four rows of 3 fill the view. The cache adds 3 + 40 % 3 = 4 cells, which makes 16 entries.
    EXPECT_EQ(g.ItemRenders().size(), 4u * 3 + 4);
    frames(1);
    g.setVerticalPos(0);
    // 14 rows: the start row is clamped to 14 - 4 - 2 = 8.
    EXPECT_EQ(g.StartIndex(), 24);
    EXPECT_EQ(Shown(g).front(), 24);
    EXPECT_EQ(Shown(g).back(), 39);
    EXPECT_FLOAT_EQ(g.Layout()->padding().top, 8 * 250);
}

TEST_F(DataGridTest, ResetScrollPositionToTheFarEnd) {
    struct Case {
        const char* what;
        bool vertical;
        std::string layout;
        std::string entry;
        bool laidOut;  // a layout pass between setting the data and scrolling
        int lastStart;
    };
    const std::string vertical = R"({"type": "VerticalLayoutGroup", "fitHeight": true})";
    // The last start is count - view - cache: 100 - 10 - 1 = 89 for rows and 100 - 15 - 1 = 84 for
    // columns. The case without a layout pass has to reach the same end even though Content has
    // not been resized for its data yet.
    const Case cases[] = {
        {"vertical", true, vertical, "Prefabs/Row", true, 89},
        {"vertical, right after the data", true, vertical, "Prefabs/Row", false, 89},
        {"horizontal", false, R"({"type": "HorizontalLayoutGroup", "fitWidth": true})",
         "Prefabs/Column", true, 84},
    };
    for (const Case& c : cases) {
        t.world->clear();
        ListShape shape;
        shape.vertical = c.vertical;
        shape.layout = c.layout;
        shape.entry = c.entry;
        DataGrid& g = MakeList(shape);
        g.SetData(MakeGridArray(Range(100)));
        if (c.laidOut) frames(1);
        // The bool overload picks an end: false is the far end, true the start. The far end is
        // vertical position 0 but horizontal position 1, so the checks below differ by axis.
        g.ResetScrollPosition(false);
        if (c.vertical) {
            EXPECT_NEAR(g.verticalPos(), 0, 1e-4) << c.what;
        } else {
            EXPECT_NEAR(g.horizonPos(), 1, 1e-4) << c.what;
        }
        EXPECT_EQ(g.StartIndex(), c.lastStart) << c.what;
        // Checks the tail as well as the start index: 84 plus 16 entries reaches 99, just as 89
        // plus 11 does.
        EXPECT_EQ(Shown(g).back(), 99) << c.what;

        g.ResetScrollPosition(true);
        EXPECT_NEAR(c.vertical ? g.verticalPos() : g.horizonPos(), c.vertical ? 1 : 0, 1e-4)
            << c.what;
        EXPECT_EQ(g.StartIndex(), 0) << c.what;
        EXPECT_EQ(Shown(g).front(), 0) << c.what;
    }
}

TEST_F(DataGridTest, ResetScrollPositionBringsTheRowOfAnElementToTheTop) {
    struct Case {
        int index;
        int start;
        float position;  // vertical, 1 = top
    };
    // 100 rows of 100 in a view of 1000: 9000 units to scroll.
    const Case cases[] = {
        {12, 12, 1 - 1200.0f / 9000},
        {0, 0, 1},
        {45, 45, 0.5f},
        {90, 89, 0},  // the last full view
        {95, 89, 0},  // past it: the far end
        {-5, 0, 1},   // before the start: the start
    };
    DataGrid& g = MakeList();
    g.SetData(MakeGridArray(Range(100)));
    for (const Case& c : cases) {
        // An int picks the overload that scrolls to an element. Here 0 means the first element,
        // whereas false would mean the far end.
        g.ResetScrollPosition(c.index);
        EXPECT_EQ(g.StartIndex(), c.start) << c.index;
        EXPECT_NEAR(g.verticalPos(), c.position, 1e-4) << c.index;
        EXPECT_EQ(Shown(g).front(), c.start) << c.index;
    }
}

TEST_F(DataGridTest, ResetScrollPositionWithoutDataDoesNothing) {
    DataGrid& g = MakeList();
    // Both overloads have to cope with a list that has an entry type but has not been given data.
    g.ResetScrollPosition(false);
    g.ResetScrollPosition(5);
    EXPECT_EQ(g.StartIndex(), 0);
    EXPECT_TRUE(g.ItemRenders().empty());
}

TEST_F(DataGridTest, SettingDataSelectsTheFirstAndAnEmptyArrayClearsTheSelection) {
    DataGrid& g = MakeList();
    auto data = MakeGridArray(Range(5));
    // MakeList added its listener before this, so the automatic selection of element 0 is in the
    // log.
    g.SetData(data);
    EXPECT_EQ(raised, (std::vector<std::optional<int>>{0}));
    EXPECT_EQ(g.Selected(), data[0]);
    EXPECT_TRUE(ToggleOf(g, 0)->isOn());

    // The same first element again: nothing new to report.
    g.SetData(data);
    EXPECT_EQ(raised.size(), 1u);

    g.SetData({});
    // Clearing is itself reported, once, as a null element. Listeners have to accept null data.
    EXPECT_EQ(raised.back(), std::nullopt);
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_EQ(g.Selected(), nullptr);
    EXPECT_EQ(g.SelectedData<int>(), nullptr);
}

TEST_F(DataGridTest, SelectingByElementAndByIndex) {
    DataGrid& g = MakeList();
    auto data = MakeGridArray(Range(5));
    g.SetData(data);
    raised.clear();

    // An equal value that is not one of the elements changes nothing.
    g.Select(MakeGridData(3));
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(g.Selected(), data[0]);

    g.Select(data[0]);
    EXPECT_EQ(raised, (std::vector<std::optional<int>>{0})) << "reported again, unchanged";

    g.Select(data[3]);
    EXPECT_EQ(*g.SelectedData<int>(), 3);
    EXPECT_TRUE(ToggleOf(g, 3)->isOn());
    EXPECT_FALSE(ToggleOf(g, 0)->isOn());

    // Null is a valid argument here and means no selection, unlike an unknown element, which is
    // ignored.
    g.Select(nullptr);
    EXPECT_EQ(raised.back(), std::nullopt);
    EXPECT_EQ(g.Selected(), nullptr);

    raised.clear();
    // The selection is empty at this point, so the first call is a change and is reported. The
    // second is not, which differs from selecting by element above.
    g.Select(2);
    g.Select(2);
    EXPECT_EQ(raised, (std::vector<std::optional<int>>{2})) << "by index only when it changes";
    // The valid indices are 0 to 4. One past either end is ignored and leaves element 2 selected.
    g.Select(5);
    g.Select(-1);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(*g.SelectedData<int>(), 2);
}

TEST_F(DataGridTest, RemoveTakesTheElementOutAndReselects) {
    DataGrid& g = MakeList();
    auto data = MakeGridArray(Range(4));
    g.SetData(data);
    raised.clear();
    // The removed element was the selected one, so the selection moves to the new first element
    // and is reported once. The entries are rebound to the three that remain.
    g.Remove(data[0]);
    EXPECT_EQ(Shown(g), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(raised, (std::vector<std::optional<int>>{1}));
    g.Remove(MakeGridData(2));  // not an element
    EXPECT_EQ(g.DataCount(), 3);
    g.Remove(nullptr);
    EXPECT_EQ(g.DataCount(), 3);
}

TEST_F(DataGridTest, TappingAnEntrySelectsItOncePerCoolDown) {
    ListShape shape;
    shape.loop = false;
    DataGrid& g = MakeList(shape);
    g.SetData(MakeGridArray(Range(5)));
    raised.clear();

    // Row 2 is hit in its middle: 167 above the list, 50 for half a row and 2 * 100 for the rows
    // before it give y = 417.
    tap(RowPoint(2));
    EXPECT_EQ(raised, (std::vector<std::optional<int>>{2}));
    EXPECT_TRUE(ToggleOf(g, 2)->isOn());
    EXPECT_FALSE(ToggleOf(g, 0)->isOn()) << "the group keeps one on";

    // The same entry rests for a second; another entry has a handler of its own.
    tap(RowPoint(2));
    EXPECT_EQ(raised.size(), 1u);
    tap(RowPoint(3));
    EXPECT_EQ(raised.back(), 3);
    // Lets the one-second cool-down of row 2 run out. Without these frames the next tap would be
    // dropped like the second one.
    frames(60);
    tap(RowPoint(2));
    EXPECT_EQ(raised.back(), 2);
    EXPECT_EQ(raised.size(), 3u);
}

TEST_F(DataGridTest, TappingTheSelectedEntryOfARecycledListKeepsItOn) {
    DataGrid& g = MakeList();
    g.SetData(MakeGridArray(Range(50)));
    raised.clear();
    // Recycled toggles may all be off (the selected row can scroll away), yet a tap on the
    // selected one does not switch it off.
    tap(RowPoint(0));
    EXPECT_TRUE(ToggleOf(g, 0)->isOn());
    // The tap is reported although row 0 was already selected, which matches selecting by element
    // rather than by index.
    EXPECT_EQ(raised, (std::vector<std::optional<int>>{0}));
}

TEST_F(DataGridTest, ADisabledEntryIgnoresTapsUntilEnabledAgain) {
    ListShape shape;
    shape.loop = false;
    DataGrid& g = MakeList(shape);
    g.SetData(MakeGridArray(Range(5)));
    raised.clear();

    // Disabling both switches the toggle off and disables the component, so the entry that follows
    // the selected one can be tested without it looking selected.
    g.Enable(1, false);
    EXPECT_FALSE(ToggleOf(g, 1)->isOn());
    EXPECT_FALSE(ToggleOf(g, 1)->enabled());
    tap(RowPoint(1));
    EXPECT_TRUE(raised.empty());

    // Enabling twice still reports a tap once.
    g.Enable(1, true);
    g.Enable(1, true);
    tap(RowPoint(1));
    EXPECT_EQ(raised, (std::vector<std::optional<int>>{1}));

    g.SetToggle(4, true);
    EXPECT_TRUE(ToggleOf(g, 4)->isOn());
    // There are 5 entries, so index 40 has none. Both calls must leave the list as it is instead
    // of reaching past the end.
    g.SetToggle(40, true);  // no such entry
    g.Enable(40, false);
}

TEST_F(DataGridTest, ARefusedEntryTypeCreatesNoEntries) {
    DataGrid& g = MakeList();
    // Image is a component but not an ItemRender. The refusal also has to drop the NumberRow type
    // set by MakeList, or SetData would go on making rows of that type.
    g.SetItemRender("Prefabs/Row", "Image");
    g.SetData(MakeGridArray(Range(5)));
    EXPECT_TRUE(g.ItemRenders().empty());
    EXPECT_EQ(raised.size(), 1u) << "the selection still follows the data";
    // A registered entry type by name works.
    g.SetItemRender("Prefabs/Row", NumberRow::TypeName);
    g.SetData(MakeGridArray(Range(5)));
    EXPECT_EQ(g.ItemRenders().size(), 5u);
}

TEST_F(DataGridTest, EntriesUnderAnInactiveListAreStillSetUp) {
    ListShape shape;
    shape.loop = false;
    DataGrid& g = MakeList(shape);
    // Switched off before the data arrives, so the entries are created under an inactive parent.
    find("Canvas/List/Viewport/Content")->setActive(false);
    g.SetData(MakeGridArray(Range(3)));
    ASSERT_EQ(g.ItemRenders().size(), 3u);
    for (ItemRender* r : g.ItemRenders()) {
        auto* row = static_cast<NumberRow*>(r);
        // Creation, the first data and the owner all have to be in place while Content is
        // inactive. Setup must not wait for activation.
        EXPECT_EQ(row->creations, 1);
        EXPECT_EQ(row->shown.size(), 1u);
        EXPECT_EQ(r->m_owner, &g);
    }
    find("Canvas/List/Viewport/Content")->setActive(true);
    frames(1);
    // Activating must not run the creation hook a second time.
    for (ItemRender* r : g.ItemRenders()) EXPECT_EQ(static_cast<NumberRow*>(r)->creations, 1);
}

TEST_F(DataGridTest, DestroyForgetsEntriesAndListenersButLeavesTheObjects) {
    DataGrid& g = MakeList();
    g.SetData(MakeGridArray(Range(3)));
    // Taken before Destroy, since the list of entries is empty afterwards and the node could not
    // be reached through it.
    Node* first = &g.ItemRenders().front()->node();
    g.Destroy();
    EXPECT_TRUE(g.ItemRenders().empty());
    EXPECT_FALSE(first->isDestroyed());
    raised.clear();
    g.Select(MakeGridArray(Range(1)).front());
    EXPECT_TRUE(raised.empty());
}

TEST_F(DataGridTest, AGridOutsideAScrollViewLogsAndStaysIdle) {
    // The message is expected by the time build returns, so the log is cleared before the scene is
    // made and not after.
    t.captured.clear();
    build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Lonely", "components": [{"type": "RectLayout"}, {"type": "DataGrid"}]}]})");
    EXPECT_TRUE(t.captured.contains("scrollRect is null or verticalLayoutGroup is null"));
    DataGrid& g = *find("Canvas/Lonely")->get<DataGrid>();
    g.SetItemRender<NumberRow>("Prefabs/Row");
    g.SetData(MakeGridArray(Range(3)));
    EXPECT_TRUE(g.ItemRenders().empty()) << "no content to put entries in";
    // The counts come from the data and the constraint count, not from a layout, so they hold here
    // too: 3 elements one per row, and a cache of one.
    EXPECT_EQ(g.DataUnitCount(), 3);
    EXPECT_EQ(g.CacheUnitCount(), 1);
}

// Drives one handler on a bare node, calling pointerClick directly. No canvas or hit testing is
// involved, so the count depends on the handler's own lock and cool-down.
class ClickHandlerTest : public widget_testing::WidgetTest {
  protected:
    ClickHandlerTest() {
        // Get attaches a handler when the node has none and otherwise returns the one already
        // there, as a later test checks.
        handler = WidgetClickHandler::Get(t.world->createNode("Entry"));
        handler->onPointerClick.add([this](Node* target, const engine::ui::PointerEventData&) {
            EXPECT_EQ(target, &handler->node());
            ++clicks;
        });
    }
    void click() { handler->pointerClick({}); }
    WidgetClickHandler* handler = nullptr;
    int clicks = 0;
};

TEST_F(ClickHandlerTest, ClicksAreTakenAgainOnceTheCoolDownHasPassed) {
    struct Case {
        float cd;         // seconds given to SetCDTime
        unsigned int ms;  // what it keeps
        double wait;      // unscaled seconds between the two clicks
        int clicks;
    };
    // Seconds are cut to whole milliseconds, not rounded: 0.0015 s keeps 1 and 2.9999 s keeps
    // 2999. A negative time becomes 0, meaning no rest. A wait exactly as long as the cool-down is
    // enough.
    const Case cases[] = {
        {1, 1000, 0.9, 1}, {1, 1000, 1.0, 2},    {0.5f, 500, 0.4, 1}, {0.5f, 500, 0.5, 2},
        {0, 0, 0, 2},      {0.0015f, 1, 0.1, 2}, {-3, 0, 0, 2},       {2.9999f, 2999, 2.9, 1},
    };
    for (const Case& c : cases) {
        clicks = 0;
        // Lifts the cool-down left by the case before. Otherwise the first click here could be
        // refused.
        handler->SetCanClick(true);
        EXPECT_EQ(handler->SetCDTime(c.cd), handler);
        EXPECT_EQ(handler->CDTime(), c.ms) << c.cd;
        click();
        // Adding 0.5 rounds to the nearest frame count before the cast cuts it, so 2.9 s gives 29
        // frames of 0.1 even if the product falls just short. A wait of 0 runs no frame, so both
        // clicks fall at the same moment.
        if (c.wait > 0) t.frames(static_cast<int>(c.wait * 10 + 0.5), 0.1);
        click();
        EXPECT_EQ(clicks, c.clicks) << c.cd << " s, clicked again after " << c.wait;
    }
}

TEST_F(ClickHandlerTest, TheCoolDownRunsOnUnscaledTime) {
    t.world->setTimeScale(0);  // a paused game: menus still answer
    click();
    // Passes 1.1 unscaled seconds while scaled time stands still. A cool-down measured on scaled
    // time would not end, and the count would stay at 1.
    t.frames(11, 0.1);
    click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ClickHandlerTest, ALockByHandHasNoEnd) {
    handler->SetCanClick(false);
    // Ten seconds go by, well past a cool-down of one second, yet the lock stays until
    // SetCanClick(true) opens it.
    t.frames(100, 0.1);
    click();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(handler->IsCanClick());
    handler->SetCanClick(true);
    click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickHandlerTest, WithoutListenersAClickIsLoggedAndStillRests) {
    // False drops the listeners but keeps the component; true, further down, destroys the
    // component as well.
    handler->RemoveAllHandler(false);
    t.captured.clear();
    click();
    EXPECT_TRUE(t.captured.contains("系统暂未开放"));
    // A click nobody listens to still starts the cool-down, so repeated taps do not fill the log.
    EXPECT_FALSE(handler->IsCanClick());
    EXPECT_EQ(WidgetClickHandler::Get(&handler->node()), handler) << "one handler per object";

    handler->RemoveAllHandler(true);
    EXPECT_TRUE(handler->isDestroyed());
}

// A row of the picture below: "Levels 7" in the player's language.
class LevelRow : public ItemRender {
  public:
    static constexpr const char* TypeName = "LevelRow";
    void OnSetData(const GridData& data) override {
        // Sets the bare text first and then adds the number, so a recycled row does not pile up
        // numbers from earlier elements. It needs an int element and the label found by
        // OnCreateRender.
        result_ui::SetText(label, 10003, 0);
        label->setText(label->text() + " " + std::to_string(*GridDataAs<int>(data)));
    }

  protected:
    // Looked up once when the entry is created, then reused for each element bound to it.
    void OnCreateRender() override { label = node().findComponent<engine::ui::Text>("Label"); }

  private:
    engine::ui::Text* label = nullptr;
};

// A recycled list scrolled down a little, a spaced title and an underlined link on a dialog over
// the menu: the picture in docs/screenshots (with INKFLOW_SCREENSHOT_DIR set), and the fit
// of the texts in both languages either way.
TEST(WidgetPictures, ListTitleAndLinkInBothLanguages) {
    // A row is 96 high and the list adds 12 of spacing, so the step is 108. The label takes the
    // row's width less 120, which is 360 units for its text.
    const nlohmann::json row = nlohmann::json::parse(R"({"name": "Row", "components": [
      {"type": "RectLayout", "sizeDelta": [480, 96]},
      {"type": "Image", "atlas": "Common", "sprite": "list_item", "sliced": true},
      {"type": "Toggle", "checkmark": "Mark"}],
     "children": [
      {"name": "Label", "components": [
        {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-120, 0],
         "anchoredPosition": [-30, 0]},
        {"type": "Text", "fontSize": 40, "bold": true, "color": "#5a3e36", "raycastTarget": false,
         "alignment": "middleLeft"}]},
      {"name": "Mark", "components": [
        {"type": "RectLayout", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [60, 60],
         "anchoredPosition": [-50, 0]},
        {"type": "Image", "atlas": "Common", "sprite": "star", "preserveAspect": true,
         "raycastTarget": false}]}]})");
    // The frame is 520 by 660 and the list 20 less each way, so the view is 640 high. The title
    // carries a spacing of 8, which the fit check below has to add by itself.
    const std::string dialog = R"({"name": "Widgets", "layer": 5, "components": [
      {"type": "Canvas", "sortingOrder": 60},
      {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "Dim", "components": [
        {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0.1, 0.07, 0.05, 0.6]}]},
      {"name": "Panel", "components": [
        {"type": "RectLayout", "sizeDelta": [620, 1000]},
        {"type": "Image", "atlas": "Common", "sprite": "panel", "sliced": true}],
       "children": [
        {"name": "Title", "components": [
          {"type": "RectLayout", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [460, 80],
           "anchoredPosition": [0, -90]},
          {"type": "Text", "fontSize": 56, "bold": true, "color": "#5a3e36", "raycastTarget": false},
          {"type": "TextSpacing", "spacing": 8, "keepAlignment": true}]},
        {"name": "Frame", "components": [
          {"type": "RectLayout", "sizeDelta": [520, 660], "anchoredPosition": [0, -10]},
          {"type": "Image", "atlas": "Common", "sprite": "scroll_bg", "sliced": true}],
         "children": [{"name": "List", "components": [
          {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]},
          {"type": "ScrollView", "horizontal": false, "movementType": "clamped", "inertia": false}],
         "children": [{"name": "Viewport", "components": [
            {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "RectMask"}, {"type": "ToggleGroup"},
            {"type": "DataGrid", "useLoopItems": true, "resolution": [0, 660]}],
           "children": [{"name": "Content", "components": [
              {"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
               "sizeDelta": [0, 0]},
              {"type": "VerticalLayoutGroup", "fitHeight": true, "spacing": 12,
               "childAlignment": "topCenter"}]}]}]}]},
        {"name": "Link", "components": [
          {"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [400, 56],
           "anchoredPosition": [0, 90]},
          {"type": "Text", "fontSize": 36, "color": "#8a7466"}, {"type": "Button"},
          {"type": "LinkButton"}]}]}]})";
    for (const char* suffix : {"en", "zh"}) {
        SCOPED_TRACE(suffix);
        game_testing::MapFixture m;
        m.registry.add<LevelRow>(LevelRow::TypeName);
        // The override is static state shared by the whole program, not part of the fixture. It is
        // set before start so that the texts come out in the chosen language, and is cleared again
        // further down.
        GameHost::SetLanguageOverride(std::string(suffix) == "en" ? Define::Language::English
                                                                  : Define::Language::Chinese);
        m.start();
        engine::Node* root = m.world->instantiate(nlohmann::json::parse(dialog), nullptr, "test");
        ASSERT_NE(root, nullptr);
        m.frames(1);
        auto* title = root->findComponent<engine::ui::Text>("Panel/Title");
        result_ui::SetText(title, 10003, 0);
        auto* link = root->findComponent<engine::ui::Text>("Panel/Link");
        result_ui::SetText(link, 10016, 0);
        root->findComponent<LinkButton>("Panel/Link")->CreateLink(link);

        DataGrid& grid = *root->findComponent<DataGrid>("Panel/Frame/List/Viewport");
        // Takes the entry's JSON directly instead of an asset path, so no file has to be written
        // for the row.
        grid.SetItemRenderData<LevelRow>(row);
        grid.SetData(MakeGridArray(Range(40)));
        // 640 / 108 is about 5.9, so a partly visible sixth row counts as in view.
        EXPECT_EQ(grid.ItemRenders().size(), 7u) << "6 rows of 108 in a view of 640, and one more";
        // Row 12 goes to the top and 13 is selected, so the picture shows the star on the second
        // visible row.
        grid.ResetScrollPosition(12);
        grid.Select(13);
        GameHost::SetLanguageOverride(std::nullopt);
        // The boxes and texts have to be laid out before their sizes are compared below.
        m.frames(2);

        // Every text in its box, the title with its added spacing.
        std::vector<engine::ui::Text*> texts{title, link};
        for (ItemRender* r : grid.ItemRenders()) {
            texts.push_back(r->node().findComponent<engine::ui::Text>("Label"));
        }
        for (engine::ui::Text* text : texts) {
            engine::Vec2 box = text->node().get<engine::ui::RectLayout>()->size();
            auto needed = text->preferredSize();
            // Leaves the whole loop, so without fonts the fit is not checked and the rest of the
            // test still runs.
            if (!needed) break;  // no fonts to measure with
            float extra = 0;
            if (text == title) {
                // Spacing falls between characters, so n of them have n - 1 gaps: 4 characters add
                // 24 units. The text is decoded first because a Chinese character takes several
                // bytes in UTF-8.
                extra = 8.0f * static_cast<float>(engine::ui::decodeUtf8(text->text()).size() - 1);
            }
            EXPECT_LE(needed->x + extra, box.x + 0.5f) << text->text();
            EXPECT_LE(needed->y, box.y + 0.5f) << text->text();
        }
        auto* underline = root->findComponent<LinkButton>("Panel/Link")->underline;
        ASSERT_NE(underline, nullptr);
        if (auto w = underline->preferredSize(); w && link->preferredSize()) {
            EXPECT_NEAR(w->x, link->preferredSize()->x, underline->preferredSize()->x / 2.0f + 8);
        }
        m.screenshot(std::string("widgets-") + suffix);
        EXPECT_EQ(m.resources.missingCount(), 0u);
        EXPECT_EQ(m.resources.badDataCount(), 0u) << "every field of the layouts above is read";
        EXPECT_FALSE(m.captured.contains("missing"));
    }
}

}  // namespace
