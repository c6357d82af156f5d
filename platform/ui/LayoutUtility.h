#pragma once
// LayoutUtility: the minimum, preferred and flexible sizes of a rectangle, gathered from the
// ILayoutElement components of its object (see ILayoutElement for how they are combined).
// Without any opinion the minimum and preferred sizes are 0 and the flexible size 0; the
// preferred size is never below the minimum.
#include "platform/ui/ILayoutElement.h"

namespace Platform {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    // The winning value of one property, or defaultValue when no component has one.
    static float GetLayoutProperty(const RectTransform& rect, float (*property)(const ILayoutElement&),
                                   float defaultValue);
    // Whether the object is left out of its parent's layout (an ILayoutIgnorer says so).
    static bool IsIgnored(const RectTransform& rect);
};

} // namespace Platform
