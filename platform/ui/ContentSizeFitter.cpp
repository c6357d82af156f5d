/*
 * Reads the size wanted by its object's layout elements on one axis and writes it to the
 * rectangle, leaving an unconstrained axis alone.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

bool ContentSizeFitter::LayoutInputsChanged() {
    // Compared before the stores below; the other order would hide every change of mode.
    const bool changed = FirstLook() || HorizontalFit != _seenHorizontal || VerticalFit != _seenVertical;
    _seenHorizontal = HorizontalFit;
    _seenVertical = VerticalFit;
    return changed;
}

void ContentSizeFitter::Fit(int axis, FitMode mode) {
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rect = RectTransform::Of(Object());
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0, HorizontalFit); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1, VerticalFit); }

} // namespace Platform
