/*
 * Fits the object's rectangle to the screen's safe area through anchors alone, with size delta and
 * position at zero.
 */
#include "platform/ui/SafeAreaFitter.h"

#include <algorithm>

#include "platform/render/Screen.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

bool SafeAreaFitter::LayoutInputsChanged() { return PositionChanged(); }

void SafeAreaFitter::Apply() {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const Rect safe = Screen::SafeArea();
    // Edges at 100 and 1900 on a 2000 wide screen give 0.05 and 0.95; edges beyond the screen
    // clamp to 0 or 1.
    auto fraction = [](float v, float size) { return std::clamp(v / size, 0.f, 1.f); };
    RectTransform& rect = RectTransform::Of(Object());
    rect.SetAnchors({fraction(safe.XMin(), w), fraction(safe.YMin(), h)}, {fraction(safe.XMax(), w), fraction(safe.YMax(), h)});
    rect.SetSizeDelta(Vector2::Zero());
    rect.SetAnchoredPosition(Vector2::Zero());
}

} // namespace Platform
