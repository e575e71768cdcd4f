/*
 * Holds what the concrete groups share: collecting the children, cutting off the padding and
 * fitting the group to its content. fitToChildren relies on the subclass's preferredSize, and must
 * run before placeChildren is given the rectangle, since it may change it.
 */
#include "engine/ui/layout_group.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/ui/json_fields.h"
#include "engine/ui/rect_layout.h"

namespace engine::ui {

void LayoutGroup::fitToChildren(const Rect& parent) {
    if (!fitWidth_ && !fitHeight_) return;
    auto* layout = node().get<RectLayout>();
    if (!layout) return;
    Rect own = layout->resolve(parent);
    // Measured against the current rectangle; an axis that is not fitted keeps that rectangle's
    // size.
    Vec2 preferred = preferredSize(own);
    Vec2 size = own.size();
    if (fitWidth_) size.x = preferred.x;
    if (fitHeight_) size.y = preferred.y;
    layout->setSizeIn(parent, size);
}

std::vector<LayoutGroup::Item> LayoutGroup::items() const {
    std::vector<Item> out;
    for (Node* child : node().children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (auto* layout = child->get<RectLayout>()) out.push_back({child, layout});
    }
    return out;
}

// y is the lower edge, so it moves by the bottom padding: height 100 with top 10 and bottom 20
// leaves 70, starting 20 up.
Rect LayoutGroup::inner(const Rect& own) const {
    return {own.x + padding_.left, own.y + padding_.bottom,
            own.width - padding_.left - padding_.right,
            own.height - padding_.top - padding_.bottom};
}

void LayoutGroup::configure(const nlohmann::json& data) {
    if (auto p = data.find("padding"); p != data.end()) {
        if (!p->is_object()) {
            throw std::invalid_argument(
                "\"padding\" must be {\"left\", \"right\", \"top\", \"bottom\"}");
        }
        // A side left out of the object keeps its present value.
        fields::read(*p, "left", padding_.left);
        fields::read(*p, "right", padding_.right);
        fields::read(*p, "top", padding_.top);
        fields::read(*p, "bottom", padding_.bottom);
    }
    fields::read(data, "childAlignment", childAlignment_);
    fields::read(data, "fitWidth", fitWidth_);
    fields::read(data, "fitHeight", fitHeight_);
}

}  // namespace engine::ui
