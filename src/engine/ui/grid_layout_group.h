#pragma once

#include "engine/ui/layout_group.h"

namespace engine::ui {

// Children in equal cells, row by row from the top left. The number of columns is fixed,
// follows from a fixed number of rows, or is as many as fit the width ("flexible").
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 size) { cellSize_ = size; }
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 spacing) { spacing_ = spacing; }
    Constraint constraint() const { return constraint_; }
    int constraintCount() const { return constraintCount_; }
    void setConstraint(Constraint c, int count = 1) {
        constraint_ = c;
        constraintCount_ = count < 1 ? 1 : count;
    }

    // Columns used for `childCount` children inside `own`.
    int columns(const Rect& own, int childCount) const;

    Vec2 preferredSize(const Rect& own) const override;
    void placeChildren(const Rect& own) override;

    void configure(const nlohmann::json& data) override;

  private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine::ui
