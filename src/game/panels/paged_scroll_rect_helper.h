#pragma once

#include <functional>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/event.h"
#include "game/ui/ui_panel_behaviour.h"

namespace engine::ui {
class ScrollView;
}

// Page values and the snapping rule the level map's two scroll views share; free of any
// object so that they can be checked on their own.
namespace PagedScroll {
// Horizontal normalized position of each of `pages` pages, evenly from 0 to 1. One page
// rests at 0 (there is nothing to scroll to).
std::vector<float> PageValues(int pages);
// The page whose value is nearest to `position`; the lower index on a tie. -1 when empty.
int NearestPage(const std::vector<float>& values, float position);
// The page a drag from `begin` released at `end` settles on: the end biased by
// `sensitivity` in the drag's direction (a drag that did not move counts as leftward).
int SnapPage(const std::vector<float>& values, float begin, float end, float sensitivity);
}  // namespace PagedScroll

// A horizontal scroll view that snaps to pages: on release it picks a page by the rule
// above, glides there and reports the page through `endDrag`. Sits on the scroll view's
// object, whose child "Content" is what scrolls.
class PagedScrollRectHelper : public UIPanelBehaviour {
  public:
    using EndDrag = std::function<void(int)>;

    engine::ui::ScrollView* scrollRect = nullptr;
    engine::Node* content = nullptr;
    float normalSpeed = 5;
    float smooting = 5;
    int perPageCount = 1;
    bool isDrag = false;
    std::vector<float> listPageValue;
    float targetPosition = 0;
    float beginDragPos = 0;
    float endDragPos = 0;
    float sensitivity = 0.08f;
    std::vector<engine::NodeRef> pages;
    EndDrag endDrag;

    // The view's horizontal normalized position now.
    float Position() const;
    // Page `index`'s value as the glide's target; false (and nothing changes) for an index
    // outside the pages.
    bool SetTargetPage(int index);

    virtual void OnBeginDrag();
    virtual void OnEndDrag();

  protected:
    void OnAwake() override;
    void OnUpdate() override;
    void OnBeginDisable() override;
    void OnBeginDestroy() override;

    void SetPosition(float position);

  private:
    engine::ui::HandlerId beginId_ = 0;
    engine::ui::HandlerId endId_ = 0;
};
