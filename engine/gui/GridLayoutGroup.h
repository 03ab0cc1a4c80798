#pragma once
/// Children in cells of one size, filling rows left to right (top to bottom) or columns top
/// to bottom (left to right), with an optional fixed number of columns or rows.

#include "engine/gui/LayoutGroup.h"

namespace Engine::Gui {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridStartAxis { Horizontal, Vertical };

class GridLayoutGroup : public LayoutGroup {
public:
    /// UI units.
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(const Vector2& size);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(const Vector2& spacing);
    GridStartAxis StartAxis() const { return startAxis_; }
    void SetStartAxis(GridStartAxis axis);
    GridConstraint Constraint() const { return constraint_; }
    /// Columns or rows for the fixed constraints (at least 1).
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraint(GridConstraint constraint, int count = 1);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }

private:
    void SetCells(int axis);
    /// Cells per row and per column for the current rect.
    void CellCounts(int& columns, int& rows) const;

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    GridStartAxis startAxis_ = GridStartAxis::Horizontal;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace Engine::Gui
