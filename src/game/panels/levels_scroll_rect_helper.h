#pragma once

#include <vector>

#include "game/panels/paged_scroll_rect_helper.h"

class LevelItem;

// The level map's pages of level entries, one page per section, five by five entries
// taken from the entry pool. Builds its pages, hands the entries back to the pool when
// the map is left, and follows the section strip through EventSelectLevels.
class LevelsScrollRectHelper : public PagedScrollRectHelper {
  public:
    static constexpr float PageWidth = 750;
    static constexpr float PageHeight = 900;
    static constexpr int Columns = 5;

    // Where entry `j` of a page stands on it.
    static engine::Vec3 EntryPosition(int j);

    void InitListPageValue(int pageIndex, EndDrag onEndDrag);
    void PlayerSystem_EventSelectLevels(int index);
    void PlayerSystem_EventRestoreLevelItem();

    int pageCount = 0;
    std::vector<LevelItem*> levelItems;

  protected:
    void OnAwake() override;
    void OnRegEvent() override;
    void OnUnregEvent() override;

  private:
    void BuildPages();
};
