/*
 * Fills the level map's pages with entries from the pool and moves the view when the section strip
 * picks a page. InitListPageValue fixes the page count, has BuildPages create the pages and jumps
 * to the opening one; after that the base class's drag and glide code does the moving. The restore
 * event must come before the base class destroys the pages, because it moves the entries out from
 * under them to the pool's node.
 */
#include "game/panels/levels_scroll_rect_helper.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/rect_layout.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/panels/level_item.h"
#include "game/panels/section_mask.h"
#include "game/pool/level_item_factory.h"
#include "game/services/global.h"

// Entry 7 has column 7 % 5 = 2 and row 7 / 5 = 1, so it stands at (0, 168).
engine::Vec3 LevelsScrollRectHelper::EntryPosition(int j) {
    // Rows at 336, 168, 0, -168, -336; columns from -256 in steps of 128.
    return {static_cast<float>((j % Columns) * 128 - 256),
            static_cast<float>(336 - (j / Columns) * 168), 0};
}

void LevelsScrollRectHelper::OnAwake() {
    perPageCount = 25;
    PagedScrollRectHelper::OnAwake();
}

void LevelsScrollRectHelper::OnRegEvent() {
    PlayerSystem::EventSelectLevels.Add(this,
                                        &LevelsScrollRectHelper::PlayerSystem_EventSelectLevels);
    PlayerSystem::EventRestoreLevelItems.Add(
        this, &LevelsScrollRectHelper::PlayerSystem_EventRestoreLevelItem);
}

void LevelsScrollRectHelper::OnUnregEvent() {
    PlayerSystem::EventSelectLevels.Remove(this,
                                           &LevelsScrollRectHelper::PlayerSystem_EventSelectLevels);
    PlayerSystem::EventRestoreLevelItems.Remove(
        this, &LevelsScrollRectHelper::PlayerSystem_EventRestoreLevelItem);
}

void LevelsScrollRectHelper::InitListPageValue(int pageIndex, EndDrag onEndDrag) {
    endDrag = std::move(onEndDrag);
    // The division rounds up: 60 levels at 25 a page need (60 + 24) / 25 = 3 pages, and with 4
    // sections the count becomes 4.
    int levels = static_cast<int>(GlobalConfig::GetLevelList().size());
    int sections = static_cast<int>(GlobalConfig::GetSectionList().size());
    // One page per section, also for a section whose levels are not made yet: counting
    // pages by levels alone would leave such a section's page off the end of the content.
    pageCount = std::max((levels + perPageCount - 1) / perPageCount, sections);
    listPageValue = PagedScroll::PageValues(pageCount);
    BuildPages();
    if (!SetTargetPage(pageIndex)) return;
    // The view jumps to the opening page instead of gliding, and the callback is told of that page
    // just as it would be after a drag.
    SetPosition(targetPosition);
    if (endDrag) endDrag(pageIndex);
}

void LevelsScrollRectHelper::BuildPages() {
    if (!content) {
        world().log().error(node().path() + ": the level pages have no \"Content\"");
        return;
    }
    content->setLocalPosition({0, 0, 0});
    if (auto* layout = content->get<engine::ui::RectLayout>()) {
        layout->setSizeDelta({static_cast<float>(pageCount) * PageWidth, PageHeight});
    }
    auto sectionList = GlobalConfig::GetSectionList();
    int ownStars = Global::GetOwnStars();
    for (size_t i = 0; i < sectionList.size(); ++i) {
        const auto* section = sectionList[i];
        engine::Node* page = content->createChild(std::to_string(i));
        // Centres the row of pages on 0: with 4 pages, page 0 lies at -1.5 * 750 = -1125 and page
        // 3 at 1125.
        page->setLocalPosition(
            {(static_cast<float>(i) - static_cast<float>(pageCount - 1) / 2) * PageWidth, 0, 0});
        page->setLocalScale({1, 1, 1});
        pages.push_back(page->ref());

        std::vector<LevelItem*> own;
        auto levelList = GlobalConfig::GetLevelListFromSectionId(section->ID);
        // A page holds 25 entries; more levels in one section than that do not fit.
        int shown = std::min(static_cast<int>(levelList.size()), perPageCount);
        for (int j = 0; j < shown; ++j) {
            const auto* level = levelList[static_cast<size_t>(j)];
            LevelItem* item = LevelItemFactory::Instance
                                  ? LevelItemFactory::Instance->CreateLevelItem(
                                        std::to_string(level->ID), page, EntryPosition(j))
                                  : nullptr;
            // Without a factory or an entry the slot stays empty; later entries keep their places
            // because the position comes from j.
            if (!item) continue;
            item->SetContent(*section, *level);
            levelItems.push_back(item);
            own.push_back(item);
        }
        // A section is covered only while both conditions hold: with unlock at 30, 29 stars cover
        // it unless it is already recorded as unlocked, and 30 stars never do.
        if (ownStars < section->unlock && !PlayerSystem::GetSectionUnlock(section->ID)) {
            engine::Node* cover = world().instantiate(SectionMask::TemplatePath, page);
            if (!cover) continue;  // the loader named the template
            cover->setName("SectionMask");
            cover->setLocalPosition({0, 0, 0});
            cover->setLocalScale({1, 1, 1});
            auto* mask = cover->get<SectionMask>();
            if (!mask) mask = cover->add<SectionMask>();
            mask->SetContent(*section, own);
        }
    }
}

void LevelsScrollRectHelper::PlayerSystem_EventSelectLevels(int index) {
    // Only the target changes here; the base class's OnUpdate glides there. An index outside the
    // pages is not passed on as a section change.
    if (!SetTargetPage(index)) return;
    PlayerSystem::OnChangeSection(index);
}

void LevelsScrollRectHelper::PlayerSystem_EventRestoreLevelItem() {
    for (LevelItem* item : levelItems) {
        item->node().setParent(PlayerSystem::levelItemsParent, false);
        item->SetRestore(true);
    }
    // The entries belong to the pool again, so a second restore event finds nothing to move.
    levelItems.clear();
}
