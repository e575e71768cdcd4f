/*
 * Holds the page arithmetic and the drag, snap and glide behaviour of a scroll view with pages. A
 * release picks the nearest page after a push in the drag's direction, stores its value as the
 * target and reports the page; OnUpdate then moves the view there frame by frame. The page values
 * must be filled before a page can be targeted.
 */
#include "game/panels/paged_scroll_rect_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/scroll_view.h"

namespace PagedScroll {

std::vector<float> PageValues(int pages) {
    std::vector<float> values;
    if (pages <= 0) return values;
    // A single page would divide by 0 below. Five pages give 0, 0.25, 0.5, 0.75 and 1.
    if (pages == 1) return {0.0f};
    values.reserve(static_cast<size_t>(pages));
    for (int k = 0; k < pages; ++k) {
        values.push_back(static_cast<float>(k) / static_cast<float>(pages - 1));
    }
    return values;
}

int NearestPage(const std::vector<float>& values, float position) {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        float distance = std::abs(values[i] - position);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

int SnapPage(const std::vector<float>& values, float begin, float end, float sensitivity) {
    float biased = end > begin ? end + sensitivity : end - sensitivity;
    return NearestPage(values, biased);
}

}  // namespace PagedScroll

void PagedScrollRectHelper::OnAwake() {
    scrollRect = node().get<engine::ui::ScrollView>();
    content = node().find("Content");
    smooting = normalSpeed;
    if (!scrollRect) {
        world().log().error(node().path() + ": a paged scroll view needs a ScrollView beside it");
        return;
    }
    beginId_ = scrollRect->onDragBegin().add([this] { OnBeginDrag(); });
    endId_ = scrollRect->onDragEnd().add([this] { OnEndDrag(); });
}

void PagedScrollRectHelper::OnBeginDestroy() {
    // The handlers capture this object, so they are removed before it goes; without a view none
    // were added.
    if (!scrollRect) return;
    scrollRect->onDragBegin().remove(beginId_);
    scrollRect->onDragEnd().remove(endId_);
}

float PagedScrollRectHelper::Position() const {
    return scrollRect ? scrollRect->normalizedPosition().x : 0.0f;
}

void PagedScrollRectHelper::SetPosition(float position) {
    if (scrollRect) scrollRect->setHorizontalNormalizedPosition(position);
}

bool PagedScrollRectHelper::SetTargetPage(int index) {
    if (index < 0 || index >= static_cast<int>(listPageValue.size())) {
        world().log().error(node().path() + ": no page " + std::to_string(index) + " of " +
                            std::to_string(listPageValue.size()));
        return false;
    }
    targetPosition = listPageValue[static_cast<size_t>(index)];
    return true;
}

void PagedScrollRectHelper::OnBeginDrag() {
    isDrag = true;
    beginDragPos = Position();
}

void PagedScrollRectHelper::OnEndDrag() {
    isDrag = false;
    float p = Position();
    // The bias is a share of the whole scroll range. With five pages, a drag from 0.25 to 0.30
    // becomes 0.38, which is nearer to 0.5 than to 0.25, so page 2 is chosen.
    endDragPos = p > beginDragPos ? p + sensitivity : p - sensitivity;
    int index = PagedScroll::NearestPage(listPageValue, endDragPos);
    if (index < 0) return;
    targetPosition = listPageValue[static_cast<size_t>(index)];
    if (endDrag) endDrag(index);
}

void PagedScrollRectHelper::OnUpdate() {
    // The glide rests during a drag so that it does not pull against the player.
    if (isDrag || !scrollRect || listPageValue.empty()) return;
    float position = Position();
    if (position == targetPosition) return;
    // The limit of 1 prevents overshooting on a long frame: 0.3 seconds at speed 5 would give 1.5.
    // The unscaled time keeps the glide independent of the game's time scale.
    float step = std::min(1.0f, static_cast<float>(time().unscaledDelta) * smooting);
    float next = position + (targetPosition - position) * step;
    // The glide only ever nears its target; this close is there.
    if (std::abs(next - targetPosition) < 1e-4f) next = targetPosition;
    SetPosition(next);
}

// Whatever still hangs under a page goes with it, so pooled entries must have been moved away
// before this. A page that is already gone yields null and is skipped.
void PagedScrollRectHelper::OnBeginDisable() {
    for (engine::NodeRef& page : pages) {
        if (engine::Node* n = page.get()) n->destroy();
    }
    pages.clear();
}
