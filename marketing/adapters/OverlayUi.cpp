/*
 * Creates and removes the pieces of a code-built overlay screen. A caller makes a canvas, adds
 * child rectangles, places them, and then puts a panel or a label on each. The class keeps no
 * record of what it built, so the caller must hold the root and button references that Destroy
 * later needs.
 */
#include "marketing/adapters/OverlayUi.h"

#include "platform/math/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

#include <utility>

using namespace Platform;

namespace KaltroGames::Marketing {

SceneObject* OverlayUi::MakeCanvas(std::string name, const Vector2& referenceResolution, int sortOrder) {
    SceneObject* object = SceneObject::Create(std::move(name));
    RectTransform::Of(*object);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    canvas->ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->ReferenceResolution = referenceResolution;
    // Zero makes width alone set the scale: with a reference width of 1080, a screen 540 wide
    // draws at half size whatever its height.
    canvas->MatchWidthOrHeight = 0.f;
    canvas->SortOrder = sortOrder;
    return object;
}

RectTransform& OverlayUi::MakeRect(RectTransform& parent, std::string name) {
    SceneObject* object = SceneObject::Create(std::move(name), &parent.Object());
    object->SetLayer(parent.Object().Layer());
    return RectTransform::Of(*object);
}

void OverlayUi::Place(RectTransform& rect, const Vector2& anchor, const Vector2& pivot, const Vector2& size,
                      const Vector2& position) {
    // Using one point for both anchors makes the size delta the rectangle's actual size,
    // independent of the parent's.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

// With anchor (1, 0.5) and position (-20, 0), the rectangle's right edge stands 20 units inside
// the parent's right edge.
void OverlayUi::Place(RectTransform& rect, const Vector2& anchor, const Vector2& size, const Vector2& position) {
    Place(rect, anchor, anchor, size, position);
}

Image* OverlayUi::MakePanel(RectTransform& rect, const Color& color, float radius, bool raycastTarget) {
    auto* image = rect.Object().AddComponent<Image>();
    if (radius > 0.f) {
        // Slicing keeps the corners at their radius when the rectangle is stretched.
        image->SetSprite(Sprites::RoundedRect(radius));
        image->SetType(ImageType::Sliced);
    }
    image->SetColor(color);
    image->RaycastTarget = raycastTarget;
    return image;
}

Text* OverlayUi::MakeLabel(RectTransform& rect, float size, const Color& color, bool bold, bool wrap) {
    auto* label = rect.Object().AddComponent<Text>();
    label->SetFontSize(size);
    // Long text may shrink to half the requested size but never grows beyond it: 40 gives a range
    // of 20 to 40.
    label->SetFontSizeRange(size * 0.5f, size);
    label->SetAutoSize(true);
    label->SetBold(bold);
    label->SetWordWrap(wrap);
    label->SetRichText(false); // product and item texts are shown as written, never as mark-up
    label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    label->SetColor(color);
    label->RaycastTarget = false;
    return label;
}

bool OverlayUi::ScreenPoint(const Button& button, Vector2& point) {
    RectTransform& rect = RectTransform::Of(button.Object());
    rect.ForceUpdate();
    return rect.GetScreenPoint(point);
}

void OverlayUi::Destroy(std::span<Ref<Button>> buttons, Ref<SceneObject>& root, const void* owner) {
    // Subscriptions are removed while the buttons still exist, hence before the root is destroyed.
    // Empty references are skipped, and resetting root makes a second call pass over the
    // destruction.
    for (auto& button : buttons)
        if (Button* b = button.Get()) b->OnClick.Unsubscribe(owner);
    if (SceneObject* object = root.Get()) object->Destroy();
    root.Reset();
}

} // namespace KaltroGames::Marketing
