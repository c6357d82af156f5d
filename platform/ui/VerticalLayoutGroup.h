#pragma once
// VerticalLayoutGroup: lays its children out in a column, top to bottom (see HorizontalOrVerticalLayoutGroup).
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Platform {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    PLATFORM_CLONEABLE(VerticalLayoutGroup)

    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override {
        CollectChildren();
        CalcAlongAxis(1, true);
    }
    void SetLayoutHorizontal() override {
        CollectChildren();
        SetChildrenAlongAxis(0, true);
    }
    void SetLayoutVertical() override {
        CollectChildren();
        SetChildrenAlongAxis(1, true);
    }
};

} // namespace Platform
