#pragma once

#include "engine/ui/layout_group.h"

namespace engine::ui {

// Children one after another: left to right, or top to bottom. A controlled size is
// set by the group: along the row the free space is shared equally, across it the
// child fills the row. An uncontrolled size is the child's own.
class LinearLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing; }
    bool controlChildWidth() const { return controlWidth_; }
    void setControlChildWidth(bool on) { controlWidth_ = on; }
    bool controlChildHeight() const { return controlHeight_; }
    void setControlChildHeight(bool on) { controlHeight_ = on; }

    Vec2 preferredSize(const Rect& own) const override;
    void placeChildren(const Rect& own) override;

    void configure(const nlohmann::json& data) override;

  protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    // Each child's size inside `own`, controlled sizes applied.
    std::vector<Vec2> sizes(const std::vector<Item>& items, const Rect& own) const;

    bool vertical_;
    float spacing_ = 0;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine::ui
