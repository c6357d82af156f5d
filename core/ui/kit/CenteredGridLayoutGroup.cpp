#include "core/ui/kit/CenteredGridLayoutGroup.h"

#include <algorithm>

using namespace Platform;

float CenteredGridLayoutGroup::LineStartOffset(int axis, int line, int cellsInLine, const GridShape& shape) const {
    const float blockOffset = axis == 0 ? shape.StartOffset.x : shape.StartOffset.y;
    const int count = static_cast<int>(RectChildren().size());
    const int perLine = std::max(shape.CellsPerMainAxis, 1);
    if (count == 0 || cellsInLine < 1 || line != (count - 1) / perLine) return blockOffset;

    const float cell = axis == 0 ? CellSize.x : CellSize.y;
    const float spacing = axis == 0 ? Spacing.x : Spacing.y;
    const float extent = static_cast<float>(cellsInLine) * cell + static_cast<float>(cellsInLine - 1) * spacing;
    float offset = GetStartOffset(axis, extent);
    // From a right or lower start corner the cells of a line count back from the block's far
    // end; move the start so that the line's own cells still begin at its own offset.
    const int corner = static_cast<int>(StartCorner);
    const bool reversed = axis == 0 ? corner % 2 == 1 : corner / 2 == 1;
    if (reversed) {
        const int cellsAlongAxis = axis == 0 ? shape.CellCountX : shape.CellCountY;
        offset -= static_cast<float>(std::max(cellsAlongAxis - cellsInLine, 0)) * (cell + spacing);
    }
    return offset;
}
