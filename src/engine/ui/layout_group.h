#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/geometry.h"

namespace engine {
class Node;
}

namespace engine::ui {

class RectLayout;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Arranges the node's active children that have a RectLayout (others are left alone)
// inside its rectangle less the padding. It may also size its own rectangle to what the
// children need ("fitWidth"/"fitHeight"), which is how a scroll view's content grows
// with its entries. The CanvasSystem runs it (see CanvasSystem::refreshLayout); children
// are placed by their unscaled rectangles, so a squashed button keeps its slot.
class LayoutGroup : public Component {
  public:
    Padding padding() const { return padding_; }
    void setPadding(Padding p) { padding_ = p; }
    // Where the block of children sits when it does not fill the rectangle.
    Alignment childAlignment() const { return childAlignment_; }
    void setChildAlignment(Alignment a) { childAlignment_ = a; }
    bool fitWidth() const { return fitWidth_; }
    void setFitWidth(bool fit) { fitWidth_ = fit; }
    bool fitHeight() const { return fitHeight_; }
    void setFitHeight(bool fit) { fitHeight_ = fit; }

    // The size of a rectangle that holds the children as they are now; `own` is the
    // group's rectangle, for the axes the group does not size by its children.
    virtual Vec2 preferredSize(const Rect& own) const = 0;
    // Sizes the group's own RectLayout on the fitted axes; `parent` is its parent's rectangle.
    void fitToChildren(const Rect& parent);
    // Sets the children's RectLayouts so they land in their places inside `own`.
    virtual void placeChildren(const Rect& own) = 0;

    void configure(const nlohmann::json& data) override;

  protected:
    struct Item {
        Node* node;
        RectLayout* layout;
    };
    std::vector<Item> items() const;
    Rect inner(const Rect& own) const;

  private:
    Padding padding_;
    Alignment childAlignment_{HAlign::Left, VAlign::Top};
    bool fitWidth_ = false;
    bool fitHeight_ = false;
};

}  // namespace engine::ui
