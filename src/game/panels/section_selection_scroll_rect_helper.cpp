/*
 * Keeps a strip of section icons on the page of the current section, with that icon enlarged.
 * InitListPageValue takes the icons and jumps to the starting page. Later, EventChangeSection sets
 * the target page, rescales the icons and asks for the levels to be refreshed, while a drag
 * shrinks the enlarged icon.
 */
#include "game/panels/section_selection_scroll_rect_helper.h"

#include "engine/core/world.h"
#include "engine/tween/builders.h"
#include "engine/tween/tween_system.h"
#include "game/core/player_system.h"
#include "game/panels/section_item.h"

void SectionSelectionScrollRectHelper::OnAwake() {
    // Set before the base class wakes, so that its code already sees one icon per page.
    perPageCount = 1;
    PagedScrollRectHelper::OnAwake();
}

void SectionSelectionScrollRectHelper::OnRegEvent() {
    PlayerSystem::EventChangeSection.Add(
        this, &SectionSelectionScrollRectHelper::PlayerSystem_EventChangeSection);
}

void SectionSelectionScrollRectHelper::OnUnregEvent() {
    PlayerSystem::EventChangeSection.Remove(
        this, &SectionSelectionScrollRectHelper::PlayerSystem_EventChangeSection);
}

void SectionSelectionScrollRectHelper::InitListPageValue(std::vector<SectionItem*> items,
                                                         int pageIndex, EndDrag onEndDrag) {
    endDrag = std::move(onEndDrag);
    sectionItems = std::move(items);
    // A perPageCount of zero gives no pages instead of a division by zero.
    int pageTotal = perPageCount > 0 ? static_cast<int>(sectionItems.size()) / perPageCount : 0;
    listPageValue = PagedScroll::PageValues(pageTotal);
    if (!SetTargetPage(pageIndex)) return;
    SetPosition(targetPosition);
    ScaleItems(pageIndex);
}

void SectionSelectionScrollRectHelper::ScaleItems(int selected) {
    for (size_t i = 0; i < sectionItems.size(); ++i) {
        if (!sectionItems[i]) continue;
        float s = static_cast<int>(i) == selected ? SelectedScale : 1.0f;
        sectionItems[i]->node().setLocalScale({s, s, s});
    }
}

void SectionSelectionScrollRectHelper::OnBeginDrag() {
    PagedScrollRectHelper::OnBeginDrag();
    if (!content) return;
    auto* tweens = world().findSystem<engine::tween::TweenSystem>();
    for (engine::Node* child : content->children()) {
        engine::Vec3 s = child->localScale();
        // The exact comparison works because ScaleItems writes this same constant; an icon already
        // shrinking away from it no longer matches.
        if (s.x != SelectedScale || s.y != SelectedScale || s.z != SelectedScale) continue;
        if (tweens) {
            tweens->play(engine::tween::scale(*child, 1.0f, 0.2));
        } else {
            child->setLocalScale({1, 1, 1});
        }
    }
}

void SectionSelectionScrollRectHelper::PlayerSystem_EventChangeSection(int index) {
    if (!SetTargetPage(index)) return;
    // The scale follows SectionIndex and not the argument, so the sender must have stored the new
    // section before raising the event.
    ScaleItems(perPageCount > 0 ? PlayerSystem::SectionIndex / perPageCount : 0);
    PlayerSystem::OnRefreshLevels(index);
}
