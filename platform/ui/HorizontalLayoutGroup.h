#pragma once
// HorizontalLayoutGroup: lays its children out in a row, left to right (see HorizontalOrVerticalLayoutGroup).
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Platform {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    PLATFORM_CLONEABLE(HorizontalLayoutGroup)

    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override {
        CollectChildren();
        CalcAlongAxis(1, false);
    }
    void SetLayoutHorizontal() override {
        CollectChildren();
        SetChildrenAlongAxis(0, false);
    }
    void SetLayoutVertical() override {
        CollectChildren();
        SetChildrenAlongAxis(1, false);
    }
};

} // namespace Platform
