/*
 * Reports how much room a grid of equal cells wants and then places the children in it. The two
 * calculate methods turn the child count and the constraint into columns and rows and hand the
 * sizes to SetLayoutInputForAxis. SetLayoutHorizontal gives the children their anchors and size;
 * SetLayoutVertical then asks ComputeShape for the grid's shape and places each child on both
 * axes. The vertical calculation and both set passes call CollectChildren before they read
 * RectChildren.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Platform {

// The result is one flat list of floats, the base class's values first and then eight of the
// grid's, with the enums and the count cast to float. A new layout field has to be added here to
// be part of the list.
void GridLayoutGroup::AppendLayoutFields(std::vector<float>& out) const {
    LayoutGroup::AppendLayoutFields(out);
    out.insert(out.end(), {static_cast<float>(StartCorner), static_cast<float>(StartAxis), CellSize.x, CellSize.y,
                           Spacing.x, Spacing.y, static_cast<float>(GridConstraint), static_cast<float>(ConstraintCount)});
}

namespace {

// Rounds up without floats: 7 children in lines of 3 give (7 + 3 - 1) / 3 = 3 lines. A divisor of
// zero or less returns a itself, as if each line held one child.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// floor of a float as a saturated int.
int FloorToInt(float v) {
    // Casting a float outside int's range is undefined, so the limits are tested first. The
    // negated comparison also catches NaN, which fails every comparison. The halved limits leave
    // room for callers to add to the result without overflow.
    if (!(v > -2.0e9f)) return INT_MIN / 2;
    if (v >= 2.0e9f) return INT_MAX / 2;
    return static_cast<int>(std::floor(v));
}

// Has the same limits as FloorToInt, so NaN gives INT_MIN / 2 here too.
int CeilToInt(float v) {
    if (!(v > -2.0e9f)) return INT_MIN / 2;
    if (v >= 2.0e9f) return INT_MAX / 2;
    return static_cast<int>(std::ceil(v));
}

} // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (GridConstraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = ConstraintCountSafe();
    } else if (GridConstraint == Constraint::FixedRowCount) {
        // The small subtraction stops a float quotient just above a whole number from adding a
        // column: 6 children in 3 rows give 1.999, rounded up to 2, while 7 children give 2.332,
        // rounded up to 3.
        minColumns = preferredColumns = CeilToInt(static_cast<float>(count) / static_cast<float>(ConstraintCountSafe()) - 0.001f);
    } else {
        // A flexible grid can shrink to one column and prefers a roughly square block: 5 children
        // have a root of about 2.24, so 3 columns are preferred.
        minColumns = 1;
        preferredColumns = CeilToInt(std::sqrt(static_cast<float>(count)));
    }
    // Each column brings one spacing, but n columns have only n - 1 gaps, hence the spacing taken
    // off at the end. The -1 says the grid has no opinion on flexible size.
    SetLayoutInputForAxis(Padding.Horizontal() + (CellSize.x + Spacing.x) * static_cast<float>(minColumns) - Spacing.x,
                          Padding.Horizontal() + (CellSize.x + Spacing.x) * static_cast<float>(preferredColumns) - Spacing.x,
                          -1.f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
    const int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (GridConstraint == Constraint::FixedColumnCount) {
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(ConstraintCountSafe()) - 0.001f);
    } else if (GridConstraint == Constraint::FixedRowCount) {
        minRows = ConstraintCountSafe();
    } else {
        // The number of rows depends on the rectangle's current width, so the width has to be
        // settled before this runs; a later change of width makes the result stale.
        const float width = OwnRect().Rect().width;
        const int cellCountX =
            std::max(1, FloorToInt((width - Padding.Horizontal() + Spacing.x + 0.001f) / (CellSize.x + Spacing.x)));
        minRows = CeilDiv(count, cellCountX);
    }
    const float minSpace = Padding.Vertical() + (CellSize.y + Spacing.y) * static_cast<float>(minRows) - Spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1.f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    CollectChildren();
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    CollectChildren();
    SetCellsAlongAxis(1);
}

// Works out how many cells fit or are fixed on each axis, then cuts that down to what the children
// use, so alignment works on the occupied block and not on empty cells.
GridLayoutGroup::GridShape GridLayoutGroup::ComputeShape() const {
    GridShape shape;
    const int count = static_cast<int>(RectChildren().size());
    const Rect rect = OwnRect().Rect();
    int cellCountX = 1, cellCountY = 1;
    if (GridConstraint == Constraint::FixedColumnCount) {
        cellCountX = ConstraintCountSafe();
        if (count > cellCountX) cellCountY = CeilDiv(count, cellCountX);
    } else if (GridConstraint == Constraint::FixedRowCount) {
        cellCountY = ConstraintCountSafe();
        if (count > cellCountY) cellCountX = CeilDiv(count, cellCountY);
    } else {
        // When cell plus spacing is not positive, any number of cells fits, and this branch also
        // avoids the division. Half of INT_MAX lets CeilDiv add the child count without overflow.
        // Otherwise a width of 350 with cells of 100, spacing 10 and no padding gives 360.001 /
        // 110, so 3 columns.
        cellCountX = CellSize.x + Spacing.x <= 0.f
                         ? INT_MAX / 2
                         : std::max(1, FloorToInt((rect.width - Padding.Horizontal() + Spacing.x + 0.001f) / (CellSize.x + Spacing.x)));
        cellCountY = CellSize.y + Spacing.y <= 0.f
                         ? INT_MAX / 2
                         : std::max(1, FloorToInt((rect.height - Padding.Vertical() + Spacing.y + 0.001f) / (CellSize.y + Spacing.y)));
    }
    const int n = std::max(count, 1);
    if (StartAxis == Axis::Horizontal) {
        // CellsPerMainAxis keeps the unclamped count because it decides where lines break. With 3
        // fixed columns and 2 children it stays 3, while CellCountX becomes 2.
        shape.CellsPerMainAxis = cellCountX;
        shape.CellCountX = std::clamp(cellCountX, 1, n);
        shape.CellCountY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(count, shape.CellsPerMainAxis)));
    } else {
        shape.CellsPerMainAxis = cellCountY;
        shape.CellCountY = std::clamp(cellCountY, 1, n);
        shape.CellCountX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(count, shape.CellsPerMainAxis)));
    }
    const Vector2 required(static_cast<float>(shape.CellCountX) * CellSize.x + static_cast<float>(shape.CellCountX - 1) * Spacing.x,
                           static_cast<float>(shape.CellCountY) * CellSize.y + static_cast<float>(shape.CellCountY - 1) * Spacing.y);
    shape.StartOffset = Vector2(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    return shape;
}

float GridLayoutGroup::LineStartOffset(int axis, int line, int cellsInLine, const GridShape& shape) const {
    return axis == 0 ? shape.StartOffset.x : shape.StartOffset.y;
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Only the sizes here; positions come in the vertical pass.
        for (RectTransform* child : children) {
            // Both anchors sit at the same point, so the rectangle does not stretch with its
            // parent and SizeDelta is the cell's full size.
            child->SetAnchors(Vector2::Up(), Vector2::Up());
            child->SetSizeDelta(CellSize);
        }
        return;
    }
    const GridShape shape = ComputeShape();
    // The corner's value holds two flags: the remainder by 2 means right, the quotient means
    // lower. LowerRight is 3, so both are 1.
    const int cornerX = static_cast<int>(StartCorner) % 2;
    const int cornerY = static_cast<int>(StartCorner) / 2;
    const int perLine = std::max(shape.CellsPerMainAxis, 1);
    const int mainAxis = StartAxis == Axis::Horizontal ? 0 : 1;
    for (int i = 0; i < count; ++i) {
        int posX, posY;
        if (StartAxis == Axis::Horizontal) {
            posX = i % perLine;
            posY = i / perLine;
        } else {
            posX = i / perLine;
            posY = i % perLine;
        }
        const int line = i / perLine;
        const int cellsInLine = std::min(perLine, count - line * perLine);
        // Counting from the far edge mirrors the index: in 3 columns, index 0 becomes 2.
        if (cornerX == 1) posX = shape.CellCountX - 1 - posX;
        if (cornerY == 1) posY = shape.CellCountY - 1 - posY;
        Vector2 start = shape.StartOffset;
        // Only the start axis asks LineStartOffset; the other axis keeps the block's offset, so a
        // derived grid can shift a line along itself but not away from its row or column.
        if (mainAxis == 0)
            start.x = LineStartOffset(0, line, cellsInLine, shape);
        else
            start.y = LineStartOffset(1, line, cellsInLine, shape);
        RectTransform& child = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (CellSize.x + Spacing.x) * static_cast<float>(posX), CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (CellSize.y + Spacing.y) * static_cast<float>(posY), CellSize.y);
    }
}

} // namespace Platform
