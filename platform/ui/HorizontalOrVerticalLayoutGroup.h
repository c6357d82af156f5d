#pragma once
// HorizontalOrVerticalLayoutGroup: lays children out in a row or a column with Spacing
// between them. With ChildControlWidth / ChildControlHeight the group sets the children's
// sizes from their layout sizes (minimum, preferred, then flexible shares of the space
// left); without, it only places them at their own sizes. ChildForceExpand makes every
// child flexible (it takes a share of the extra space, or, when sizes are not controlled,
// its slot grows and the child sits in it by ChildAlignment). ChildScale counts the
// children's local scale. ReverseArrangement lays them out from the last one.
#include "platform/ui/LayoutGroup.h"

namespace Platform {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing = 0.f;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;
    bool ChildControlWidth = false;
    bool ChildControlHeight = false;
    bool ChildScaleWidth = false;
    bool ChildScaleHeight = false;
    bool ReverseArrangement = false;

protected:
    void AppendLayoutFields(std::vector<float>& out) const override;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

} // namespace Platform
