/*
 * Lines children up along one axis, with vertical_ choosing which. sizes settles each child's
 * width and height, and both preferredSize and placeChildren build on it, so measuring and placing
 * agree. Along the axis sizes and gaps add up; across it the largest child counts.
 */
#include "engine/ui/linear_layout_group.h"

#include <algorithm>

#include "engine/ui/json_fields.h"
#include "engine/ui/rect_layout.h"

namespace engine::ui {

std::vector<Vec2> LinearLayoutGroup::sizes(const std::vector<Item>& items, const Rect& own) const {
    Rect box = inner(own);
    auto count = static_cast<float>(items.size());
    float gaps = spacing_ * std::max(0.0f, count - 1);
    // Equal share along the axis: width 320, 3 children and gaps of 10 give (320 - 20) / 3 = 100.
    // Gaps wider than the box give 0, not a negative size.
    float share =
        count > 0 ? std::max(0.0f, ((vertical_ ? box.height : box.width) - gaps) / count) : 0;
    std::vector<Vec2> out;
    out.reserve(items.size());
    for (const Item& item : items) {
        Vec2 s = item.layout->resolve(own).size();
        if (controlWidth_) s.x = vertical_ ? box.width : share;
        if (controlHeight_) s.y = vertical_ ? share : box.height;
        out.push_back(s);
    }
    return out;
}

Vec2 LinearLayoutGroup::preferredSize(const Rect& own) const {
    auto list = items();
    auto childSizes = sizes(list, own);
    float along = 0, across = 0;
    for (Vec2 s : childSizes) {
        along += vertical_ ? s.y : s.x;
        across = std::max(across, vertical_ ? s.x : s.y);
    }
    // The guard matters: with no children, size() - 1 would wrap around to a huge unsigned number.
    if (!childSizes.empty()) along += spacing_ * static_cast<float>(childSizes.size() - 1);
    Padding pad = padding();
    Vec2 size = vertical_ ? Vec2{across, along} : Vec2{along, across};
    size += Vec2{pad.left + pad.right, pad.top + pad.bottom};
    // A size the group hands out cannot also come from the children.
    if (controlWidth_) size.x = own.width;
    if (controlHeight_) size.y = own.height;
    return size;
}

void LinearLayoutGroup::placeChildren(const Rect& own) {
    auto list = items();
    if (list.empty()) return;
    auto childSizes = sizes(list, own);
    Rect box = inner(own);
    Alignment align = childAlignment();
    float total = spacing_ * static_cast<float>(list.size() - 1);
    for (Vec2 s : childSizes) total += vertical_ ? s.y : s.x;

    if (!vertical_) {
        // A row narrower than the box is shifted by its free width; a wider one has negative free
        // width and sticks out according to the alignment.
        float x = box.x + (box.width - total) * align.xFactor();
        for (size_t i = 0; i < list.size(); ++i) {
            Vec2 s = childSizes[i];
            float y = box.y + (box.height - s.y) * align.yFactor();
            list[i].layout->setRectIn(own, {x, y, s.x, s.y});
            x += s.x + spacing_;
        }
    } else {
        // y grows upwards, so the column starts at its upper edge and works down. A child is
        // placed by its lower edge, hence top - s.y.
        float top = box.top() - (box.height - total) * (1 - align.yFactor());
        for (size_t i = 0; i < list.size(); ++i) {
            Vec2 s = childSizes[i];
            float x = box.x + (box.width - s.x) * align.xFactor();
            list[i].layout->setRectIn(own, {x, top - s.y, s.x, s.y});
            top -= s.y + spacing_;
        }
    }
}

void LinearLayoutGroup::configure(const nlohmann::json& data) {
    LayoutGroup::configure(data);
    fields::read(data, "spacing", spacing_);
    fields::read(data, "controlChildWidth", controlWidth_);
    fields::read(data, "controlChildHeight", controlHeight_);
}

}  // namespace engine::ui
