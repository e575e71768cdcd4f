/*
 * Tests paged scrolling twice over: first the plain functions that place the pages and choose
 * where a drag settles, then the level map driven by scripted drags. On the map a release picks a
 * target page, the following frames glide the view there, and the strip of section icons follows
 * along. PlayerSystem::SectionIndex tells which page was chosen. Positions are normalized, 0 for
 * the first page and 1 for the last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/scroll_view.h"
#include "game/core/player_system.h"
#include "game/panels/level_selection_panel.h"
#include "game/panels/levels_scroll_rect_helper.h"
#include "game/panels/paged_scroll_rect_helper.h"
#include "game/panels/section_item.h"
#include "game/panels/section_selection_scroll_rect_helper.h"
#include "map_fixture.h"

namespace {

using PagedScroll::NearestPage;
using PagedScroll::PageValues;
using PagedScroll::SnapPage;

// Page i of n lies at i / (n - 1), so four pages give 0, 1/3, 2/3 and 1. A single page is a case
// of its own, as n - 1 would be zero.
TEST(PagedScroll, PageValuesSpreadEvenlyFromZeroToOne) {
    EXPECT_EQ(PageValues(0), std::vector<float>{});
    EXPECT_EQ(PageValues(1), std::vector<float>{0.0f});
    EXPECT_EQ(PageValues(2), (std::vector<float>{0.0f, 1.0f}));
    auto four = PageValues(4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_FLOAT_EQ(four[0], 0.0f);
    EXPECT_FLOAT_EQ(four[1], 1.0f / 3);
    EXPECT_FLOAT_EQ(four[2], 2.0f / 3);
    EXPECT_FLOAT_EQ(four[3], 1.0f);
}

// One drag: where it began and ended in normalized positions, and the index of the page it should
// settle on.
struct SnapCase {
    const char* what;
    int pages;
    float begin;
    float end;
    int page;
};

class PagedScrollSnap : public testing::TestWithParam<SnapCase> {};

// The 0.08 is added to the end of a rightward move and taken from any other, and the nearest page
// wins. From 1/3 to 0.24 gives 0.16, which is 0.16 from page 0 and 0.173 from page 1, so page 0.
TEST_P(PagedScrollSnap, PicksThePageNearestTheBiasedEnd) {
    const SnapCase& c = GetParam();
    EXPECT_EQ(SnapPage(PageValues(c.pages), c.begin, c.end, 0.08f), c.page) << c.what;
}

const float kThird = 1.0f / 3;

// Several cases lie just beside a midpoint between pages. With four pages the first is 1/6, about
// 0.167, hence 0.18 and 0.16; with two it is 0.5, hence 0.51 and 0.49.
INSTANTIATE_TEST_SUITE_P(
    Cases, PagedScrollSnap,
    testing::Values(
        SnapCase{"leftward from page 1 to 0.26 biases to 0.18: stays", 4, kThird, 0.26f, 1},
        SnapCase{"leftward from page 1 to 0.24 biases to 0.16: page 0", 4, kThird, 0.24f, 0},
        SnapCase{"rightward from page 0 to 0.09 biases to 0.17: page 1", 4, 0, 0.09f, 1},
        SnapCase{"rightward from page 0 to 0.05 biases to 0.13: stays", 4, 0, 0.05f, 0},
        SnapCase{"no move counts as leftward: 1/3 biases to 0.253", 4, kThird, kThird, 1},
        SnapCase{"no move counts as leftward: 0.4 biases to 0.32", 4, 0.4f, 0.4f, 1},
        SnapCase{"no move counts as leftward: 0.2 biases to 0.12", 4, 0.2f, 0.2f, 0},
        SnapCase{"two pages: a short push right turns the page", 2, 0, 0.43f, 1},
        SnapCase{"two pages: a shorter one does not", 2, 0, 0.41f, 0},
        SnapCase{"past the end stays on the last page", 4, 1, 1.05f, 3},
        SnapCase{"a single page is always page 0", 1, 0, 0.5f, 0}));

// 0.5 is equally far from both pages. An empty list gives -1, which cannot be mistaken for a page.
TEST(PagedScroll, ATieGoesToTheLowerPage) {
    EXPECT_EQ(NearestPage({0.0f, 1.0f}, 0.5f), 0);
    EXPECT_EQ(NearestPage({}, 0.5f), -1);
}

// The shipped map: section 1 holds the levels, section 2 is still to come and locked.
class PagedScrollOnTheMap : public testing::Test {
  protected:
    game_testing::MapFixture map;

    // This and the two helpers below dereference what they find, so they need the map opened
    // first.
    engine::ui::ScrollView& pages() const {
        return *map.find("Canvas/LevelPanel/LevelsScrollRect")->get<engine::ui::ScrollView>();
    }
    LevelsScrollRectHelper& pagesHelper() const {
        return *map.find("Canvas/LevelPanel/LevelsScrollRect")->get<LevelsScrollRectHelper>();
    }
    SectionSelectionScrollRectHelper& stripHelper() const {
        return *map.find("Canvas/LevelPanel/Mask/ScrollRect")
                    ->get<SectionSelectionScrollRectHelper>();
    }
};

TEST_F(PagedScrollOnTheMap, OpensOnTheSectionOfTheLevelLeft) {
    map.open([] { PlayerSystem::CurrentLevel = 3; });
    EXPECT_EQ(pagesHelper().pageCount, 2);
    EXPECT_FLOAT_EQ(pages().normalizedPosition().x, 0);
    EXPECT_EQ(PlayerSystem::SectionIndex, 0);
    auto& strip = stripHelper();
    ASSERT_EQ(strip.sectionItems.size(), 2u);
    // The icon of the current section is enlarged to 1.1; the others stay at 1.
    EXPECT_FLOAT_EQ(map.find("Canvas/LevelPanel/Mask/ScrollRect/Content/1")->localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(map.find("Canvas/LevelPanel/Mask/ScrollRect/Content/2")->localScale().x, 1.0f);
}

TEST_F(PagedScrollOnTheMap, AScriptedDragOnThePagesTurnsOnePageAndSnaps) {
    map.open([] {
        game_testing::TenLevelsInTwoSections();
        // Four levels at three stars make 12, short of the 20 that TenLevels() sets for section 2,
        // so the drag turns to a section that is still locked.
        for (int level = 1; level <= 4; ++level) PlayerSystem::SetStar(std::to_string(level), 3);
        PlayerSystem::MaxLevel = 5;
    });
    // Two pages 750 wide: 400 pixels to the left (less the first step, taken before the
    // drag begins) is about 0.48 of the way, short of half a page but past it with the bias.
    map.drag(800, 580, 180);
    EXPECT_EQ(PlayerSystem::SectionIndex, 1);
    EXPECT_FLOAT_EQ(pagesHelper().targetPosition, 1.0f);
    // The section and the target are settled at the release, while the view itself is still on its
    // way. drag() runs 0.06 seconds past the release, so a little of the glide may be included.
    float released = pages().normalizedPosition().x;
    EXPECT_GT(released, 0.4f);
    EXPECT_LT(released, 1.0f);
    // Gliding there, and the strip following.
    map.seconds(2);
    EXPECT_NEAR(pages().normalizedPosition().x, 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(stripHelper().targetPosition, 1.0f);
    EXPECT_NEAR(map.find("Canvas/LevelPanel/Mask/ScrollRect")
                    ->get<engine::ui::ScrollView>()
                    ->normalizedPosition()
                    .x,
                1.0f, 1e-3);
    EXPECT_FLOAT_EQ(map.find("Canvas/LevelPanel/Mask/ScrollRect/Content/2")->localScale().x, 1.1f);
    map.screenshot("level-map-locked");

    // And back with a drag the other way.
    map.drag(800, 180, 580);
    map.seconds(2);
    EXPECT_EQ(PlayerSystem::SectionIndex, 0);
    EXPECT_NEAR(pages().normalizedPosition().x, 0.0f, 1e-3);
}

TEST_F(PagedScrollOnTheMap, ATinyDragSpringsBackToItsPage) {
    map.open();
    // 200 pixels: 0.27 and 0.35 with the bias, nearer this page than the next.
    map.drag(800, 500, 300);
    map.seconds(2);
    EXPECT_EQ(PlayerSystem::SectionIndex, 0);
    EXPECT_NEAR(pages().normalizedPosition().x, 0.0f, 1e-3);
}

TEST_F(PagedScrollOnTheMap, TappingASectionIconTurnsThePages) {
    map.open();
    auto* item = map.find("Canvas/LevelPanel/Mask/ScrollRect/Content/2");
    ASSERT_NE(item, nullptr);
    auto* section = item->get<SectionItem>();
    ASSERT_NE(section, nullptr);
    // Calls the click handler directly, so this covers the turning of the pages and not the hit
    // test.
    section->OnSectionClick();
    map.seconds(2);
    EXPECT_EQ(PlayerSystem::SectionIndex, 1);
    EXPECT_NEAR(pages().normalizedPosition().x, 1.0f, 1e-3);
}

}  // namespace
