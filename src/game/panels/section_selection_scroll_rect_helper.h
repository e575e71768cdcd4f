#pragma once

#include <vector>

#include "game/panels/paged_scroll_rect_helper.h"

class SectionItem;

// The level map's strip of section icons: one page per icon, the icon in view a little
// larger; follows the level pages through EventChangeSection.
class SectionSelectionScrollRectHelper : public PagedScrollRectHelper {
  public:
    static constexpr float SelectedScale = 1.1f;

    void InitListPageValue(std::vector<SectionItem*> items, int pageIndex, EndDrag onEndDrag);
    void PlayerSystem_EventChangeSection(int index);
    void OnBeginDrag() override;

    std::vector<SectionItem*> sectionItems;

  protected:
    void OnAwake() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

  private:
    void ScaleItems(int selected);
};
