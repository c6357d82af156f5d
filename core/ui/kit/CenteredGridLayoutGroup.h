#pragma once
// CenteredGridLayoutGroup: a grid layout whose last, incomplete line is aligned on its own:
// with a centred child alignment the leftover cells of the last row sit in the middle
// instead of under the first columns. Every other cell is placed as by the standard grid.
#include "platform/ui/GridLayoutGroup.h"

class CenteredGridLayoutGroup : public Platform::GridLayoutGroup {
public:
    PLATFORM_CLONEABLE(CenteredGridLayoutGroup)

protected:
    float LineStartOffset(int axis, int line, int cellsInLine, const GridShape& shape) const override;
};
