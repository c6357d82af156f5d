#pragma once
// LayoutGroup: the base of the layout groups. It lays out the active children of its object
// that have a rectangle and are not ignored (in sibling order) inside its rectangle less
// the padding, aligned by ChildAlignment, and reports the sizes it needs to its own parent
// and to size fitters. Layout runs every frame before drawing (children's rectangles are
// only written when they change); ForceRebuild() lays out this group's branch at once, for
// code that reads positions right after changing children. A laid-out child is anchored at
// the group's upper-left corner.
#include <vector>

#include "platform/math/Vector3.h"

#include "platform/ui/ILayoutElement.h"
#include "platform/ui/ILayoutGroup.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/WatchedLayoutBehaviour.h"

namespace Platform {

class RectTransform;

class LayoutGroup : public WatchedLayoutBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset Padding;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;

    void ForceRebuild();

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }

    // Its fields and its children (order, activity, scale) against the last frame's.
    bool LayoutInputsChanged() override;

protected:
    // Appends the public fields that feed layout (derived groups add theirs).
    virtual void AppendLayoutFields(std::vector<float>& out) const;
    // The children laid out, gathered again by each pass (valid during that pass only).
    const std::vector<RectTransform*>& RectChildren() const { return _children; }
    void CollectChildren();
    RectTransform& OwnRect() const;
    // 0 at the start of the axis, 0.5 centred, 1 at the end, from ChildAlignment.
    float GetAlignmentOnAxis(int axis) const;
    // Where a block of that size (padding excluded) starts along the axis.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float TotalMinSize(int axis) const { return _totalMin[axis]; }
    float TotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float TotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    // Places a child along an axis at pos from the group's left (or top) edge, keeping or
    // setting its size.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    void SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scaleFactor);
    void SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size, float scaleFactor);

private:
    struct SeenChild {
        const SceneObject* Object = nullptr;
        bool Active = false;
        bool Destroyed = false;
        Vector3 Scale;
        Vector3 Position;  // a layout child moved from outside is put back
    };
    std::vector<SeenChild> _seenChildren;
    std::vector<float> _seenFields;
    std::vector<float> _fields;
    std::vector<RectTransform*> _children;
    float _totalMin[2] = {0.f, 0.f};
    float _totalPreferred[2] = {0.f, 0.f};
    float _totalFlexible[2] = {0.f, 0.f};
};

} // namespace Platform
