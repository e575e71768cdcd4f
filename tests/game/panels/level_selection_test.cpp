/*
 * Opens the level map in a started game and checks its section locks, level entries, energy and
 * home buttons by what the player would see. Stars, the highest level and config tables are set in
 * the function given to open, so that they are there when the map is built. The tests then look
 * nodes up by path, tap them or call handlers directly, and let frames or seconds pass for delayed
 * effects. Player state and tables are static and shared with the panels, while level entries are
 * borrowed from a pool and have to return to it when the map is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/conf.h"
#include "game/core/player_system.h"
#include "game/panels/level_item.h"
#include "game/panels/level_selection_panel.h"
#include "game/panels/levels_scroll_rect_helper.h"
#include "game/panels/main_panel.h"
#include "game/panels/section_item.h"
#include "game/panels/section_mask.h"
#include "game/pool/level_item_factory.h"
#include "game/pool/stage/stage_auto_restore_object_pool.h"
#include "game/services/global.h"
#include "game/ui/button_effect.h"
#include "game/ui/scene_transition_panel.h"
#include "map_fixture.h"

namespace {

using ServerBase::Config::Conf;

constexpr const char* kPanel = "Canvas/LevelPanel";
constexpr const char* kSection2 = "Canvas/LevelPanel/Mask/ScrollRect/Content/2";
// Section icons are numbered from 1 and level pages from 0, so page 1 with its cover belongs to
// the same section as icon 2.
constexpr const char* kCover = "Canvas/LevelPanel/LevelsScrollRect/Content/1/SectionMask";

// Stars for levels 1, 2, 3, ... in order.
void giveStars(const std::vector<int>& stars) {
    // Levels are keyed by their number as text, from 1 on: {3, 1} gives level 1 three stars and
    // level 2 one. Levels past the end of the list keep what they had.
    for (size_t i = 0; i < stars.size(); ++i) {
        PlayerSystem::SetStar(std::to_string(i + 1), stars[i]);
    }
}

// The highest open level, in play and in the save (a main menu visit reads it back).
void reachLevel(int level) {
    PlayerSystem::MaxLevel = level;
    PlayerSystem::SetMaxLevel(level);
}

// A missing node counts as not shown, and so does an active one under a hidden parent, so a cover
// may be either removed or switched off.
bool shown(const engine::Node* n) {
    return n && n->activeInHierarchy();
}

bool tipShown(const game_testing::MapFixture& map) {
    return shown(map.find("Canvas/TipPanel"));
}

struct LockCase {
    const char* what;
    std::vector<int> stars;
    bool unlockedByVideo;
    bool locked;
};

class SectionLockByStars : public testing::TestWithParam<LockCase> {};

TEST_P(SectionLockByStars, ShowsOnTheIconAndCoversThePage) {
    const LockCase& c = GetParam();
    game_testing::MapFixture map;
    map.open([&] {
        game_testing::TenLevelsInTwoSections();
        giveStars(c.stars);
        // The level after the last one listed is open: seven entries give level 8, none gives
        // level 1.
        PlayerSystem::MaxLevel = static_cast<int>(c.stars.size()) + 1;
        if (c.unlockedByVideo) PlayerSystem::SetSectionUnlock(2, true);
    });
    auto* item = map.find(kSection2)->get<SectionItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(shown(item->needStars), c.locked) << c.what;
    EXPECT_FLOAT_EQ(item->icon->color().a, c.locked ? 0.6f : 1.0f) << c.what;
    engine::Node* cover = map.find(kCover);
    EXPECT_EQ(shown(cover), c.locked) << c.what;
    if (c.locked) {
        EXPECT_EQ(item->needStarsText->text(), "20");
        int own = 0;
        for (int s : c.stars) own += s;
        // The player's own stars stand in red before the needed 20, summed from the case: six
        // times 3 and 1 show as 19/20.
        EXPECT_EQ(cover->get<SectionMask>()->needStars->text(),
                  "<color=#FF0000>" + std::to_string(own) + "</color><color=#FFFFFF>/20</color>");
    }
    // The first section asks for nothing.
    auto* first = map.find("Canvas/LevelPanel/Mask/ScrollRect/Content/1")->get<SectionItem>();
    EXPECT_FALSE(shown(first->needStars));
    EXPECT_EQ(map.find("Canvas/LevelPanel/LevelsScrollRect/Content/0/SectionMask"), nullptr);
}

// The edge is 20: six times 3 plus 1 is one short and stays locked, plus 2 reaches it and opens.
// The last case has 4 stars and opens by the saved unlock alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionLockByStars,
    testing::Values(LockCase{"no stars", {}, false, true},
                    LockCase{"19 of 20", {3, 3, 3, 3, 3, 3, 1}, false, true},
                    LockCase{"exactly 20", {3, 3, 3, 3, 3, 3, 2}, false, false},
                    LockCase{"few stars but unlocked by a video", {3, 1}, true, false}));

TEST(SectionMask, TheLockBeckonsOnlyOnceThePreviousSectionIsDone) {
    game_testing::MapFixture map;
    map.open([] {
        game_testing::TenLevelsInTwoSections();
        // 9 stars, and 10 once level 5 is passed, stay below the needed 20, so what changes below
        // comes from level 5 and not from the star count.
        giveStars({3, 3, 2, 1});
        PlayerSystem::MaxLevel = 5;  // level 5 not passed yet
    });
    auto* mask = map.find(kCover)->get<SectionMask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->Covering());
    EXPECT_FALSE(mask->unlock);
    EXPECT_FALSE(mask->LockAnimating());
    EXPECT_FALSE(mask->unlockButtonEffect->interactable());
    mask->OnUnlockClick();
    EXPECT_FALSE(tipShown(map));
    // Section 2 holds levels 6 to 10, so the first of the list is level 6.
    ASSERT_EQ(mask->currentLevelList.size(), 5u);
    EXPECT_TRUE(mask->currentLevelList[0]->IsLocked());

    // Level 5 passed: the lock asks to be tapped, and a tap offers the unlock video.
    PlayerSystem::SetStar("5", 1);
    // The same section and entries are set again to make the cover read the new star.
    mask->SetContent(mask->section, mask->currentLevelList);
    EXPECT_TRUE(mask->unlock);
    EXPECT_TRUE(mask->LockAnimating());
    EXPECT_TRUE(mask->unlockButtonEffect->interactable());
    mask->OnUnlockClick();
    EXPECT_TRUE(tipShown(map));

    // The video watched: the cover goes and level 6 opens without leaving the map.
    PlayerSystem::SetSectionUnlock(2, true);
    // The saved unlock comes first, then the notice to the open map. Level 5 is passed, so the
    // highest level moves on from 5 to 6, in the save as well, and level 7 stays shut.
    PlayerSystem::OnUnlockSection(2);
    EXPECT_FALSE(mask->Covering());
    EXPECT_EQ(PlayerSystem::MaxLevel, 6);
    EXPECT_EQ(PlayerSystem::GetMaxLevel(), 6);
    LevelItem* six = map.entry(6);
    ASSERT_NE(six, nullptr);
    EXPECT_FALSE(six->IsLocked());
    EXPECT_FALSE(shown(six->lockGo));
    EXPECT_TRUE(six->levelButton->interactable());
    EXPECT_TRUE(map.entry(7)->IsLocked());
    // The icon follows.
    EXPECT_FALSE(shown(map.find(kSection2)->get<SectionItem>()->needStars));
}

TEST(SectionMask, EnoughStarsMeanNoCoverEvenWhileItsLevelsAreShut) {
    game_testing::MapFixture map;
    map.open([] {
        game_testing::TenLevelsInTwoSections();
        // Section 1 has five levels and can give 15 stars at the most, so the 20 include levels 6
        // and 7, which MaxLevel still keeps shut. The cover goes by stars, the entry's lock by the
        // highest level.
        giveStars({3, 3, 3, 3, 3, 3, 2});  // 20
        PlayerSystem::MaxLevel = 5;
    });
    EXPECT_EQ(map.find(kCover), nullptr);
    EXPECT_TRUE(map.entry(6)->IsLocked());
}

struct EntryCase {
    int id;
    bool locked;
    const char* stars;  // "" when no stars show
};

TEST(LevelItem, ShowsLockAndEarnedStarsByLevel) {
    game_testing::MapFixture map;
    map.open([] {
        giveStars({3, 2, 1, 0});
        PlayerSystem::MaxLevel = 5;
    });
    const EntryCase cases[] = {
        {1, false, "3Stars"}, {2, false, "2Stars"}, {3, false, "1Star"},
        {4, false, ""},  // passed without stars is not possible, but open all the same
        {5, false, ""},  // the current level
        {6, true, ""},        {10, true, ""},
    };
    for (const EntryCase& c : cases) {
        LevelItem* item = map.entry(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->level->text(), std::to_string(c.id));
        EXPECT_EQ(item->IsLocked(), c.locked) << c.id;
        EXPECT_EQ(shown(item->lockGo), c.locked) << c.id;
        EXPECT_EQ(item->levelButton->interactable(), !c.locked) << c.id;
        EXPECT_EQ(shown(&item->stars->node()), *c.stars != '\0') << c.id;
        if (*c.stars) {
            EXPECT_EQ(item->stars->sprite().sprite, c.stars) << c.id;
        }
    }
    // 3 + 2 + 1 + 0 stars are owned, and five open levels of three stars each make 15.
    EXPECT_EQ(map.panel().star->text(), "6/15");  // owned / reachable up to level 5
}

TEST(LevelItem, PlatesByKindAndTheHardLabelInTheLanguage) {
    for (auto language : {Define::Language::English, Define::Language::Chinese}) {
        game_testing::MapFixture map;
        map.open([&] {
            PlayerSystem::Language = language;
            game_testing::TenLevels();
            // The shipped kinds are wiped first, so that just levels 4 and 10 differ from Normal.
            for (auto& [id, level] : Conf::Level) level.levelType = Define::LevelType::Normal;
            Conf::Level.at(4).levelType = Define::LevelType::BigSugar;
            Conf::Level.at(10).levelType = Define::LevelType::Hard;
        });
        EXPECT_EQ(map.entry(1)->image->sprite().sprite, "Normal");
        EXPECT_FALSE(shown(&map.entry(1)->hard->node()));
        EXPECT_EQ(map.entry(4)->image->sprite().sprite, "BigSugar");
        EXPECT_FALSE(shown(&map.entry(4)->hard->node()));
        LevelItem* hard = map.entry(10);
        EXPECT_EQ(hard->image->sprite().sprite, "Hard");
        EXPECT_TRUE(shown(&hard->hard->node()));
        EXPECT_EQ(hard->hard->text(), language == Define::Language::English ? "Hard" : "困难");
    }
}

TEST(LevelItem, EntriesComeFromThePoolAndGoBackToIt) {
    game_testing::MapFixture map;
    map.open(game_testing::TenLevels);
    auto* pool = LevelItemFactory::Instance->pool;
    // Idle and active copies together: a sum that stays the same means no copy was made in
    // between.
    int copies = pool->IdleCount() + pool->ActiveCount();
    auto nodesOf = [](const std::vector<LevelItem*>& items) {
        std::set<engine::Node*> nodes;
        for (LevelItem* item : items) nodes.insert(&item->node());
        return nodes;
    };
    auto first = nodesOf(map.entries());
    ASSERT_EQ(first.size(), 10u);  // one entry per level, none twice

    // Paging there and back takes no entry.
    map.drag(800, 580, 180);
    map.seconds(1);
    map.drag(800, 180, 580);
    map.seconds(1);
    EXPECT_EQ(nodesOf(map.entries()), first);
    EXPECT_EQ(pool->IdleCount() + pool->ActiveCount(), copies);

    // Leaving hands them back; the next visit takes idle copies and makes none.
    PlayerSystem::OnRestoreLevelItems();
    EXPECT_TRUE(map.entries().empty());
    map.frames(2);
    for (engine::Node* n : first) {
        EXPECT_EQ(n->parent(), PlayerSystem::levelItemsParent);
        EXPECT_FALSE(n->activeSelf());
    }
    // With the map empty every copy lies under the pool's parent, so the children must number the
    // same as all copies counted at the start.
    std::set<engine::Node*> idle;
    for (engine::Node* n : PlayerSystem::levelItemsParent->children()) idle.insert(n);
    EXPECT_EQ(static_cast<int>(idle.size()), copies);
    map.reopen();
    auto second = nodesOf(map.entries());
    EXPECT_EQ(second.size(), 10u);
    // std::includes needs both ranges sorted the same way, which two sets of pointers are.
    EXPECT_TRUE(std::includes(idle.begin(), idle.end(), second.begin(), second.end()));
    EXPECT_EQ(pool->IdleCount() + pool->ActiveCount(), copies);
    std::set<std::string> names;
    for (LevelItem* item : map.entries()) names.insert(item->node().name());
    EXPECT_EQ(names.size(), 10u);
}

TEST(LevelItem, WithNoEnergyATapShowsTheTipAndStays) {
    game_testing::MapFixture map;
    map.open([] {
        PlayerSystem::MaxLevel = 3;
        PlayerSystem::CurrentLevel = 1;
        // Energy is emptied in memory and in the save, so neither source can let the tap through.
        PlayerSystem::Energy = 0;
        PlayerSystem::SetEnergy(0);
    });
    map.entry(2)->OnLevelClick();
    EXPECT_TRUE(tipShown(map));
    EXPECT_EQ(PlayerSystem::CurrentLevel, 1);
    EXPECT_NE(SceneTransitionPanel::GetInstance()->state(), SceneTransitionPanel::State::Covering);
    map.seconds(2);
    EXPECT_NE(map.find(kPanel), nullptr);
}

TEST(LevelItem, ATapOnALockedEntryDoesNothing) {
    game_testing::MapFixture map;
    map.open([] {
        PlayerSystem::MaxLevel = 3;
        PlayerSystem::CurrentLevel = 1;
    });
    // The tap has to hit the entry; what is checked is that nothing comes of it, even after two
    // seconds.
    ASSERT_TRUE(map.tap(map.entry(5)->node()));
    map.seconds(2);
    EXPECT_EQ(PlayerSystem::CurrentLevel, 1);
    EXPECT_NE(map.find(kPanel), nullptr);
}

TEST(LevelItem, ATapOnAnOpenEntryGoesToTheLevelAndReturnsTheEntries) {
    game_testing::MapFixture map;
    map.open([] {
        PlayerSystem::MaxLevel = 3;
        PlayerSystem::CurrentLevel = 1;
        PlayerSystem::FailTimes = 2;
    });
    // Taken while the map is open, as it can't be asked once it is gone. The pointers stay good
    // because the entries go back to the pool instead of being destroyed.
    auto entries = map.entries();
    ASSERT_TRUE(map.tap(map.entry(3)->node()));
    // The press effect holds the click back for this long, so the level and the curtain are looked
    // at just after the delay.
    map.seconds(ButtonEffect::ClickDelay);
    EXPECT_EQ(PlayerSystem::CurrentLevel, 3);
    EXPECT_EQ(PlayerSystem::FailTimes, 0);
    EXPECT_EQ(SceneTransitionPanel::GetInstance()->state(), SceneTransitionPanel::State::Covering);
    map.seconds(LevelItem::RestoreDelay + 0.2);
    // The map is gone and every entry waits in the pool again.
    EXPECT_EQ(map.find(kPanel), nullptr);
    for (LevelItem* item : entries) {
        EXPECT_EQ(item->node().parent(), PlayerSystem::levelItemsParent);
        EXPECT_TRUE(item->Restore());
    }
}

TEST(LevelSelectionPanel, BackHomeMayShowAnInterstitialByGlobalParameter20) {
    // 0 and 100 are the ends of the chance, so both outcomes are certain although a draw decides.
    for (const char* chance : {"0", "100"}) {
        game_testing::MapFixture map;
        map.open([&] { Conf::Global.at(20).value = chance; });
        map.bridge.clear();
        auto entries = map.entries();
        map.panel().OnBackClick();
        auto adverts = map.bridge.textsOf("showInterstitialAd");
        if (std::string(chance) == "0") {
            EXPECT_TRUE(adverts.empty());
        } else {
            ASSERT_EQ(adverts.size(), 1u);
            EXPECT_NE(adverts[0].find("\"rewardName\":\"BackMain\""), std::string::npos);
        }
        for (LevelItem* item : entries) EXPECT_TRUE(item->Restore());
        map.seconds(1);
        EXPECT_EQ(map.find(kPanel), nullptr);
        EXPECT_NE(MainPanel::Instance, nullptr);
    }
}

TEST(LevelSelectionPanel, ASectionWithNoLevelsYetSaysMoreAreComing) {
    game_testing::MapFixture map;
    map.open(game_testing::TenLevels);
    EXPECT_FALSE(tipShown(map));
    // The ten levels of this set-up all lie outside section 2, so its icon answers with the tip.
    map.find(kSection2)->get<SectionItem>()->OnSectionClick();
    EXPECT_TRUE(tipShown(map));
}

TEST(LevelSelectionPanel, TheEnergyButtonExplainsEnergy) {
    game_testing::MapFixture map;
    map.open();
    map.panel().OnEnergyClick();
    EXPECT_TRUE(tipShown(map));
    EXPECT_EQ(map.panel().energy->text(), Global::GetEnergyText());
}

TEST(LevelSelectionPanel, FromHomeTheMapOpensAtTheHighestOpenLevel) {
    game_testing::MapFixture map;
    map.open([] {
        game_testing::TenLevelsInTwoSections();
        giveStars({3, 3, 3, 3, 3, 3, 2});
        // The highest level and the current one lie in different sections on purpose: counted from
        // 0, level 2 gives section index 0 and level 7 gives 1, so the index tells which of the
        // two the map followed.
        reachLevel(7);
        PlayerSystem::CurrentLevel = 2;
    });
    // Back from a level: the section of the level left.
    EXPECT_EQ(PlayerSystem::SectionIndex, 0);

    map.world->loadSceneNow("MainMenu");
    map.frames(2);
    ASSERT_NE(MainPanel::Instance, nullptr);
    map.bridge.clear();
    MainPanel::Instance->OnLevelClick();
    EXPECT_TRUE(PlayerSystem::IsShowLastSection);
    auto analytics = map.bridge.textsOf("setAnalytics");
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "n_event_map_normal"), analytics.end());
    // The map is shown once the curtain has run its time; the 0.2 seconds are slack.
    map.seconds(SceneTransitionPanel::CurtainSeconds + 0.2);
    ASSERT_NE(map.find(kPanel), nullptr);
    EXPECT_EQ(PlayerSystem::SectionIndex, 1);
}

}  // namespace
