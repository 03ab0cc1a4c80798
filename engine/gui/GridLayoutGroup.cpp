/*
 * Lays children out in equal cells, filling rows or columns first. The horizontal pass reports
 * widths without reading the rect; the vertical pass and the placement share one cell count, which
 * without a fixed constraint depends on the rect's current size. The width must therefore be
 * settled before the height is calculated.
 */
#include "engine/gui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gui {

void GridLayoutGroup::SetCellSize(const Vector2& size) {
    if (size != cellSize_ && size.x >= 0.0f && size.y >= 0.0f) {
        cellSize_ = size;
        SetDirty();
    }
}

void GridLayoutGroup::SetSpacing(const Vector2& spacing) {
    if (spacing != spacing_) {
        spacing_ = spacing;
        SetDirty();
    }
}

void GridLayoutGroup::SetStartAxis(GridStartAxis axis) {
    if (axis != startAxis_) {
        startAxis_ = axis;
        SetDirty();
    }
}

void GridLayoutGroup::SetConstraint(GridConstraint constraint, int count) {
    constraint_ = constraint;
    // The count is a divisor in the passes below, so anything under 1 becomes 1.
    constraintCount_ = std::max(1, count);
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(Children().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        minColumns = preferredColumns = std::max(1, (n + constraintCount_ - 1) / constraintCount_);
    } else {
        // Without a constraint the preferred shape is near square: 10 children give a root of
        // 3.16, so 4 columns, while the minimum stays at one.
        preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    }
    const Padding p = GetPadding();
    auto width = [&](int columns) {
        // The last column has no gap after it: 3 columns of 100 with spacing 10 take 330 - 10 =
        // 320, plus padding.
        return p.Horizontal() + (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(Children().size());
    int columns = 1;
    int rows = 1;
    CellCounts(columns, rows);
    (void)columns;
    const Padding p = GetPadding();
    // With no children the height is the padding alone.
    float h = p.Vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(n == 0 ? 0 : rows) - (n == 0 ? 0.0f : spacing_.y);
    SetLayoutInputForAxis(h, h, -1.0f, 1);
}

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
    const int n = std::max(1, static_cast<int>(Children().size()));
    const Padding p = GetPadding();
    const Vector2 size = OwnRect().Size();
    if (constraint_ == GridConstraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = (n + columns - 1) / columns;
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        rows = constraintCount_;
        columns = (n + rows - 1) / rows;
    } else {
        // One spacing is added because the last cell needs none: 320 holds three cells of 100 with
        // spacing 10, as 330 / 110 = 3. The small extra keeps rounding error from losing a cell
        // that fits exactly.
        float w = size.x - p.Horizontal() + spacing_.x + 0.001f;
        float h = size.y - p.Vertical() + spacing_.y + 0.001f;
        columns = std::max(1, static_cast<int>(std::floor(w / (cellSize_.x + spacing_.x))));
        rows = std::max(1, static_cast<int>(std::floor(h / (cellSize_.y + spacing_.y))));
        if (startAxis_ == GridStartAxis::Horizontal) {
            // Only the count along the start axis comes from the rect; the other follows from the
            // children and may overflow it. With 3 columns, 7 children need 3 rows even if 2 fit.
            rows = (n + columns - 1) / columns;
        } else {
            columns = (n + rows - 1) / rows;
        }
    }
}

void GridLayoutGroup::SetCells(int axis) {
    const auto& children = Children();
    if (children.empty()) {
        return;
    }
    int columns = 1;
    int rows = 1;
    CellCounts(columns, rows);
    const int n = static_cast<int>(children.size());
    // Alignment uses the occupied cells only: 2 children in a grid 5 columns wide are aligned as a
    // block of 2.
    const int usedColumns = startAxis_ == GridStartAxis::Horizontal ? std::min(columns, n) : (n + rows - 1) / rows;
    const int usedRows = startAxis_ == GridStartAxis::Horizontal ? (n + columns - 1) / columns : std::min(rows, n);
    const Vector2 required((cellSize_.x + spacing_.x) * static_cast<float>(usedColumns) - spacing_.x,
                           (cellSize_.y + spacing_.y) * static_cast<float>(usedRows) - spacing_.y);
    const float start = StartOffset(axis, required[axis]);
    for (int i = 0; i < n; ++i) {
        // Child 5 lands in column 2, row 1 when rows of 3 fill first, but in column 1, row 2 when
        // columns of 3 do.
        int column = startAxis_ == GridStartAxis::Horizontal ? i % columns : i / rows;
        int row = startAxis_ == GridStartAxis::Horizontal ? i / columns : i % rows;
        int index = axis == 0 ? column : row;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], axis,
                          start + (cellSize_[axis] + spacing_[axis]) * static_cast<float>(index), cellSize_[axis]);
    }
}

} // namespace Engine::Gui
