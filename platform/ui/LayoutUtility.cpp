/*
 * Settles what size a rectangle asks for when several layout elements sit on its object, and
 * whether layout should skip it. The size queries share GetLayoutProperty, handing it a getter for
 * the axis wanted, and fall back to 0 when no element answers. Destroyed or disabled components
 * have no say in sizes or in IsIgnored.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/ILayoutIgnorer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiObjectCache.h"

namespace Platform {

float LayoutUtility::GetLayoutProperty(const RectTransform& rect, float (*property)(const ILayoutElement&),
                                       float defaultValue) {
    float value = defaultValue;
    int priority = -1000000;
    bool found = false;
    for (const auto& entry : UiObjectCache::Get(rect.Object()).LayoutElements) {
        if (entry.Owner->IsDestroyed() || !entry.Owner->Enabled()) continue;
        const ILayoutElement* e = entry.Element;
        const float v = property(*e);
        if (!(v >= 0.f)) continue;  // no opinion (negative or not-a-number)
        const int p = e->LayoutPriority();
        // A higher priority replaces the value even with a smaller one; equal priorities keep the
        // larger. So 80 at priority 0 and 50 at priority 1 give 50, but both at priority 1 give
        // 80, in either order.
        if (!found || p > priority) {
            value = v;
            priority = p;
            found = true;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.f)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.f)
                  : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.f);
    // The minimum and preferred sizes may come from different components, so the preferred one is
    // raised here: minimum 100 with preferred 60 gives 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.f)
                     : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.f);
}

bool LayoutUtility::IsIgnored(const RectTransform& rect) {
    for (const auto& entry : UiObjectCache::Get(rect.Object()).Ignorers)
        if (!entry.Owner->IsDestroyed() && entry.Owner->Enabled() && entry.Ignorer->IgnoreLayout()) return true;
    return false;
}

} // namespace Platform
