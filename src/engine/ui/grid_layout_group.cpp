/*
 * Derives a column count and from it both the size the grid wants and the rectangle of each child.
 * preferredSize and placeChildren both ask columns with the current child count, so they wrap
 * alike. Rows are the count divided by the columns, rounded up, and run downwards from the top
 * edge because y grows upwards.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/ui/json_fields.h"
#include "engine/ui/rect_layout.h"

namespace engine::ui {

int GridLayoutGroup::columns(const Rect& own, int childCount) const {
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            return constraintCount_;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns. At least 1, because
            // callers divide by the result.
            return std::max(1, (childCount + constraintCount_ - 1) / constraintCount_);
        case Constraint::Flexible:
            break;
    }
    float step = cellSize_.x + spacing_.x;
    if (step <= 0) return std::max(1, childCount);
    // A little slack so a width of exactly n cells is not lost to rounding.
    float fit = (inner(own).width + spacing_.x + 1e-3f) / step;
    // n cells have n - 1 gaps, so one gap is added to the width: 320 with cells of 100 and gaps of
    // 10 gives 330 / 110 = 3.
    return std::max(1, static_cast<int>(std::floor(fit)));
}

Vec2 GridLayoutGroup::preferredSize(const Rect& own) const {
    int count = static_cast<int>(items().size());
    int cols = columns(own, count);
    int rows = count > 0 ? (count + cols - 1) / cols : 0;
    // A fixed column count is the width of a full row even before the row is full, so
    // pages of a paged grid come out the same size.
    int usedCols = constraint_ == Constraint::FixedColumnCount ? cols : std::min(cols, count);
    Padding pad = padding();
    auto span = [](int n, float cell, float gap) {
        return n > 0 ? static_cast<float>(n) * cell + static_cast<float>(n - 1) * gap : 0.0f;
    };
    Vec2 size{pad.left + pad.right + span(usedCols, cellSize_.x, spacing_.x),
              pad.top + pad.bottom + span(rows, cellSize_.y, spacing_.y)};
    // The columns come from the width here, so only the height follows from the children.
    if (constraint_ == Constraint::Flexible) size.x = own.width;
    return size;
}

void GridLayoutGroup::placeChildren(const Rect& own) {
    auto list = items();
    if (list.empty()) return;
    int count = static_cast<int>(list.size());
    int cols = columns(own, count);
    int rows = (count + cols - 1) / cols;
    // A single row that is not full is aligned by its real cells: 2 children in 3 fixed columns
    // form a block of 2.
    int usedCols = std::min(cols, count);
    Rect box = inner(own);
    float blockW =
        static_cast<float>(usedCols) * cellSize_.x + static_cast<float>(usedCols - 1) * spacing_.x;
    float blockH =
        static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y;
    Alignment align = childAlignment();
    float left = box.x + (box.width - blockW) * align.xFactor();
    float top = box.top() - (box.height - blockH) * (1 - align.yFactor());
    for (int i = 0; i < count; ++i) {
        int col = i % cols, row = i / cols;
        float x = left + static_cast<float>(col) * (cellSize_.x + spacing_.x);
        float y = top - static_cast<float>(row) * (cellSize_.y + spacing_.y) - cellSize_.y;
        list[static_cast<size_t>(i)].layout->setRectIn(own, {x, y, cellSize_.x, cellSize_.y});
    }
}

void GridLayoutGroup::configure(const nlohmann::json& data) {
    LayoutGroup::configure(data);
    fields::read(data, "cellSize", cellSize_);
    fields::read(data, "spacing", spacing_);
    fields::readChoice(data, "constraint", constraint_,
                       {{"flexible", Constraint::Flexible},
                        {"fixedColumnCount", Constraint::FixedColumnCount},
                        {"fixedRowCount", Constraint::FixedRowCount}});
    // Read into a local so that a bad count throws before it replaces the divisor used by columns.
    int count = constraintCount_;
    fields::read(data, "constraintCount", count);
    if (count < 1) throw std::invalid_argument("\"constraintCount\" must be 1 or more");
    constraintCount_ = count;
}

}  // namespace engine::ui
