#pragma once
// GridLayoutGroup: lays children out in cells of CellSize with Spacing between them,
// filling lines along StartAxis from StartCorner. Constraint: Flexible (as many cells per
// line as fit: floor((size - padding + spacing + 0.001) / (cell + spacing)), at least 1),
// FixedColumnCount or FixedRowCount (ConstraintCount). The block of cells is placed in the
// rectangle by ChildAlignment. The horizontal pass anchors every child at the upper-left
// corner and sizes it to the cell; the vertical pass places the cells.
//
// Derived grids may change where a line starts: LineStartOffset is asked for each cell's
// offset along the start axis (by default the whole block's offset), e.g. to centre an
// incomplete last line.
#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace Platform {

class GridLayoutGroup : public LayoutGroup {
public:
    PLATFORM_CLONEABLE(GridLayoutGroup)

    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner StartCorner = Corner::UpperLeft;
    Axis StartAxis = Axis::Horizontal;
    Vector2 CellSize{100.f, 100.f};
    Vector2 Spacing;
    Constraint GridConstraint = Constraint::Flexible;
    int ConstraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    // The grid's shape for the current children and rectangle.
    struct GridShape {
        int CellsPerMainAxis = 1;
        int CellCountX = 1;  // columns used
        int CellCountY = 1;  // rows used
        Vector2 StartOffset; // of the whole block, from the left and top edges
    };
    GridShape ComputeShape() const;

protected:
    void AppendLayoutFields(std::vector<float>& out) const override;
    // The offset along the start axis (axis 0 x, 1 y) of the line holding the cell; line is
    // the line's index along the other axis, cellsInLine how many cells it holds.
    virtual float LineStartOffset(int axis, int line, int cellsInLine, const GridShape& shape) const;
    void SetCellsAlongAxis(int axis);
    int ConstraintCountSafe() const { return ConstraintCount < 1 ? 1 : ConstraintCount; }
};

} // namespace Platform
