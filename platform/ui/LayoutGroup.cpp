/*
 * Gathers the children a derived group arranges, keeps the size totals it reports, and turns
 * positions measured from the group's upper-left corner into child rectangles. A layout pass
 * begins with CalculateLayoutInputHorizontal, which refills the child list that the later steps of
 * the pass read. Apart from the pass, LayoutInputsChanged compares the group with a stored
 * snapshot and renews it, so that the rebuilder can mark a group that differs.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiObjectCache.h"

namespace Platform {

void LayoutGroup::AppendLayoutFields(std::vector<float>& out) const {
    out.insert(out.end(), {Padding.Left, Padding.Right, Padding.Top, Padding.Bottom, static_cast<float>(ChildAlignment)});
}

bool LayoutGroup::LayoutInputsChanged() {
    bool changed = FirstLook();
    _fields.clear();
    AppendLayoutFields(_fields);
    if (_fields != _seenFields) {
        changed = true;
        _seenFields.swap(_fields);
    }
    const auto& kids = Object().Children();
    if (kids.size() != _seenChildren.size()) {
        changed = true;
        _seenChildren.resize(kids.size());
    }
    // No early exit at the first difference: the children after it would keep stale entries and be
    // reported again on the next call.
    for (size_t i = 0; i < kids.size(); ++i) {
        const SceneObject& k = *kids[i];
        const SeenChild now{&k, k.ActiveSelf(), k.IsDestroyed(), k.GetTransform().LocalScale(),
                            k.GetTransform().LocalPosition()};
        SeenChild& seen = _seenChildren[i];
        if (seen.Object != now.Object || seen.Active != now.Active || seen.Destroyed != now.Destroyed ||
            !(seen.Scale == now.Scale) || !(seen.Position == now.Position)) {
            changed = true;
            seen = now;
        }
    }
    return changed;
}

RectTransform& LayoutGroup::OwnRect() const { return RectTransform::Of(Object()); }

void LayoutGroup::ForceRebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(OwnRect()); }

void LayoutGroup::CollectChildren() {
    _children.clear();
    for (const auto& child : Object().Children()) {
        // A template goes by its own flag, as in the rebuilder's passes, so ForceRebuild can lay
        // one out.
        const bool active = child->IsTemplate() ? child->ActiveSelf() : child->ActiveInHierarchy();
        if (!active || child->IsDestroyed()) continue;
        RectTransform* rect = UiObjectCache::Get(*child).Rect;
        if (rect == nullptr || rect->IsDestroyed() || LayoutUtility::IsIgnored(*rect)) continue;
        _children.push_back(rect);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(ChildAlignment);
    // The values run row by row, three to a row: 5 is column 2 of row 1, giving 1 across and 0.5
    // down.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? Padding.Horizontal() : Padding.Vertical());
    const float available = axis == 0 ? OwnRect().Rect().width : OwnRect().Rect().height;
    const float surplus = available - required;
    // Width 200, paddings 10 and 20 and a block of 110 leave a surplus of 60; centred, the block
    // starts at 10 + 30 = 40. An oversized block makes the surplus negative, so unless aligned to
    // the start it begins before the padding's edge.
    return (axis == 0 ? Padding.Left : Padding.Top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxisWithScale(child, axis, pos, 1.f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(child, axis, pos, size, 1.f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float scaleFactor) {
    const float size = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
    child.SetAnchors(Vector2::Up(), Vector2::Up());
    Vector2 anchored = child.AnchoredPosition();
    if (axis == 0)
        anchored.x = pos + size * child.Pivot().x * scaleFactor;
    else
        anchored.y = -pos - size * (1.f - child.Pivot().y) * scaleFactor;
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
    child.SetAnchors(Vector2::Up(), Vector2::Up());
    Vector2 anchored = child.AnchoredPosition();
    Vector2 delta = child.SizeDelta();
    if (axis == 0) {
        // With both anchors on one point the size delta is the size itself. The scale is not
        // stored in it; it only shifts the pivot's offset.
        delta.x = size;
        anchored.x = pos + size * child.Pivot().x * scaleFactor;
    } else {
        delta.y = size;
        // Y grows upward and the pivot counts from the bottom, hence the minus signs and 1 -
        // pivot: pos 10, size 40, pivot 0.5 and scale 1 give -30.
        anchored.y = -pos - size * (1.f - child.Pivot().y) * scaleFactor;
    }
    child.SetSizeDelta(delta);
    child.SetAnchoredPosition(anchored);
}

} // namespace Platform
