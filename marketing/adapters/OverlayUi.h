#pragma once
// OverlayUi: the building blocks the marketing adapters' own screens share (the review
// prompt, the purchase sheet, the simulated advertisements): a screen-space canvas matched
// by width, child rectangles on the parent's layer, rounded panels, centred labels, where a
// button stands on screen, and taking a screen down with its buttons' subscriptions.
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

#include <span>
#include <string>

namespace Platform {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
struct Color;
} // namespace Platform

namespace KaltroGames::Marketing {

class OverlayUi {
public:
    // A root object with a screen-space overlay canvas scaled by width to the reference size.
    static Platform::SceneObject* MakeCanvas(std::string name, const Platform::Vector2& referenceResolution,
                                             int sortOrder);
    // A child rectangle of parent, on the parent's layer.
    static Platform::RectTransform& MakeRect(Platform::RectTransform& parent, std::string name);
    // Anchored at one point of the parent with the given pivot, size and offset.
    static void Place(Platform::RectTransform& rect, const Platform::Vector2& anchor, const Platform::Vector2& pivot,
                      const Platform::Vector2& size, const Platform::Vector2& position);
    // The same with the pivot at the anchor.
    static void Place(Platform::RectTransform& rect, const Platform::Vector2& anchor, const Platform::Vector2& size,
                      const Platform::Vector2& position);
    // A flat fill (radius 0) or a sliced rounded rectangle.
    static Platform::Image* MakePanel(Platform::RectTransform& rect, const Platform::Color& color, float radius,
                                      bool raycastTarget);
    // A centred, auto-sized label that never takes taps and never reads mark-up.
    static Platform::Text* MakeLabel(Platform::RectTransform& rect, float size, const Platform::Color& color, bool bold,
                                     bool wrap);
    // The screen point of a button's centre, laid out first; false when it has none.
    static bool ScreenPoint(const Platform::Button& button, Platform::Vector2& point);
    // Unsubscribes owner from every button's click and destroys the root.
    static void Destroy(std::span<Platform::Ref<Platform::Button>> buttons, Platform::Ref<Platform::SceneObject>& root,
                        const void* owner);
};

} // namespace KaltroGames::Marketing
