/*
 * Measures and places children in a single row or column. CalcAlongAxis combines the children's
 * sizes into the group's minimum, preferred and flexible totals for one axis, and
 * SetChildrenAlongAxis reads those totals back to share out the real size, so the calculation for
 * an axis has to come before its placement. Both get child sizes from GetChildSizes with the same
 * flags, which keeps measuring and placing in agreement. Along the layout direction sizes add up;
 * across it each child is fitted separately.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

// Flags are written as 1 or 0 after the base class's values, so a change to one of these eight
// settings changes the list.
void HorizontalOrVerticalLayoutGroup::AppendLayoutFields(std::vector<float>& out) const {
    LayoutGroup::AppendLayoutFields(out);
    auto flag = [](bool b) { return b ? 1.f : 0.f; };
    out.insert(out.end(), {Spacing, flag(ChildForceExpandWidth), flag(ChildForceExpandHeight), flag(ChildControlWidth),
                           flag(ChildControlHeight), flag(ChildScaleWidth), flag(ChildScaleHeight),
                           flag(ReverseArrangement)});
}

namespace {
float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
float ScaleOf(const RectTransform& r, int axis) { return axis == 0 ? r.LocalScale().x : r.LocalScale().y; }
} // namespace

// A child whose size is not controlled reports its SizeDelta as both minimum and preferred, so it
// has no range to shrink through. Force expand raises flexible to at least 1 but keeps a larger
// share: 3 stays 3.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
        preferred = min;
        flexible = 0.f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = axis == 0 ? Padding.Horizontal() : Padding.Vertical();
    const bool controlSize = axis == 0 ? ChildControlWidth : ChildControlHeight;
    const bool useScale = axis == 0 ? ChildScaleWidth : ChildScaleHeight;
    const bool forceExpand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.f;
    // True when the axis runs across the layout: for a row (isVertical false) that is axis 1, for
    // a column axis 0.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = ScaleOf(*child, axis);
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            // Across the layout the children do not share space, so the largest one plus the
            // padding decides, and spacing plays no part.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + Spacing;
            totalPreferred += preferred + Spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, the last included. Three children of 50 with
    // spacing 10 and padding 20 come to 200, then 190. An empty group added none, so its total
    // stays at the padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= Spacing;
        totalPreferred -= Spacing;
    }
    // Scales and spacing aside, a child may report a preferred size below its minimum; raising the
    // total keeps the range used for interpolation from being negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = axis == 0 ? OwnRect().Rect().width : OwnRect().Rect().height;
    const bool controlSize = axis == 0 ? ChildControlWidth : ChildControlHeight;
    const bool useScale = axis == 0 ? ChildScaleWidth : ChildScaleHeight;
    const bool forceExpand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    const int count = static_cast<int>(children.size());
    // Reversal changes only which child takes each slot: with 3 children, slot 0 gets child 2.
    // Slots are still filled from the left or top.
    auto at = [&](int i) -> RectTransform& {
        return *children[static_cast<size_t>(ReverseArrangement ? count - 1 - i : i)];
    };
    if (alongOtherAxis) {
        const float inner = size - (axis == 0 ? Padding.Horizontal() : Padding.Vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform& child = at(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? ScaleOf(child, axis) : 1.f;
            // With size 200 and padding 20, inner is 180: a child with minimum 50 and preferred 80
            // gets 80, or 180 if it is flexible. The inner std::max keeps the upper bound from
            // falling below the lower, which std::clamp requires.
            const float required = std::clamp(inner, min, std::max(min, flexible > 0.f ? size : preferred));
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                // The child keeps its own size and alignment splits the slot's spare room: a slot
                // of 180, a child of 80 and alignment 0.5 move it by 50.
                const float own = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
                SetChildAlongAxisWithScale(child, axis, start + (required - own) * alignment, scale);
            }
        }
        return;
    }
    float pos = axis == 0 ? Padding.Left : Padding.Top;
    float flexibleMultiplier = 0.f;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0.f) {
        // With nobody to take the surplus, the whole block is moved by alignment; padding is taken
        // off because GetStartOffset is given the content size alone. Otherwise each unit of
        // flexible gets an equal part: a surplus of 100 over a total of 2 gives 50. The zero test
        // also guards the division.
        if (TotalFlexibleSize(axis) == 0.f)
            pos = GetStartOffset(axis, TotalPreferredSize(axis) - (axis == 0 ? Padding.Horizontal() : Padding.Vertical()));
        else
            flexibleMultiplier = surplus / TotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.f;
    // Says how far between minimum and preferred the children go: totals of 100 and 300 in a size
    // of 200 give 0.5, so a child of 20 to 60 gets 40. Below the total minimum it stays 0 and the
    // children overflow rather than shrink further. Equal totals skip the division.
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minMaxLerp = Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));
    for (int i = 0; i < count; ++i) {
        RectTransform& child = at(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? ScaleOf(child, axis) : 1.f;
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            const float own = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
            SetChildAlongAxisWithScale(child, axis, pos + (childSize - own) * alignment, scale);
        }
        // Advances by the slot, not by the child's own size, so an uncontrolled child still leaves
        // its full share free before the next one.
        pos += childSize * scale + Spacing;
    }
}

} // namespace Platform
