/*
 * Builds styled interface objects in layers. MakeRect creates the child object that the other
 * factories start from; they add an image, text or button component to it and place it with the
 * anchoring helpers. Buttons of both kinds get their look from DressButton, and compound pieces
 * such as the progress bar and the check mark are put together from panels and plain rectangles.
 * Nothing is kept between calls: the returned pointer or reference is the caller's way to the new
 * object.
 */
#include "core/ui/kit/UiTheme.h"

#include <utility>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/ImageToggle.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

constexpr float ToggleOutline = 8.f;
// Shared by DressButton, which names the child, and ButtonLabel, which finds it by that name.
const char* const LabelName = "Label";

Image* MakeRoundedImage(RectTransform& rect, const Color& color, float radius) {
    auto* image = rect.Object().AddComponent<Image>();
    // Slicing keeps the corners at their radius while the middle stretches to the rectangle. With
    // radius 0 no sprite is set and the image stays a plain coloured box.
    if (radius > 0.f) {
        image->SetSprite(Sprites::RoundedRect(radius));
        image->SetType(ImageType::Sliced);
    }
    image->SetColor(color);
    return image;
}

// Fills a button with its rounded look and label.
void DressButton(Selectable& button, RectTransform& rect, std::string label, const Color& color, float fontSize) {
    UiTheme::AnchorCenter(rect, UiTheme::ButtonSize);
    Image* image = MakeRoundedImage(rect, color, UiTheme::RadiusMedium);
    button.TargetGraphic = Ref<Graphic>(image);
    // An empty text makes no child at all, so ButtonLabel later returns nullptr for such a button.
    if (!label.empty()) UiTheme::MakeLabel(rect, LabelName, std::move(label), fontSize, UiTheme::TextLight);
}

} // namespace

RectTransform& UiTheme::MakeRect(RectTransform& parent, std::string name) {
    SceneObject* object = SceneObject::Create(std::move(name), &parent.Object());
    RectTransform& rect = RectTransform::Of(*object);
    // The child takes the layer its parent has at this moment.
    object->SetLayer(parent.Object().Layer());
    return rect;
}

Image* UiTheme::MakePanel(RectTransform& parent, std::string name, const Color& color, float radius) {
    RectTransform& rect = MakeRect(parent, std::move(name));
    rect.StretchToParent();
    return MakeRoundedImage(rect, color, radius);
}

Image* UiTheme::MakeImage(RectTransform& parent, std::string name, const Sprite& sprite, const Color& color) {
    RectTransform& rect = MakeRect(parent, std::move(name));
    auto* image = rect.Object().AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->RaycastTarget = false;
    // Without a valid sprite there is no native size to use, so the image becomes 80 x 80.
    AnchorCenter(rect, sprite.IsValid() ? sprite.Size : Vector2(IconSize, IconSize));
    return image;
}

Text* UiTheme::MakeLabel(RectTransform& parent, std::string name, std::string text, float size, const Color& color,
                         HorizontalAlignment alignment) {
    RectTransform& rect = MakeRect(parent, std::move(name));
    rect.StretchToParent();
    auto* label = rect.Object().AddComponent<Text>();
    label->SetFontSize(size);
    // The requested size is the upper limit: a label of 44 may shrink to 22 to fit its rectangle,
    // but never grows past 44.
    label->SetFontSizeRange(size * 0.5f, size);
    label->SetAutoSize(true);
    label->SetBold(true);
    label->SetAlignment(alignment, VerticalAlignment::Middle);
    label->SetColor(color);
    label->RaycastTarget = false;
    label->SetText(std::move(text));
    return label;
}

Text* UiTheme::MakeLineLabel(RectTransform& parent, std::string name, std::string text, float size,
                             const Color& color, HorizontalAlignment alignment) {
    Text* label = MakeLabel(parent, std::move(name), std::move(text), size, color, alignment);
    label->SetWordWrap(false);
    // Replaces the range MakeLabel has set. Without wrapping a long text can only fit by
    // shrinking, so the lower limit drops from half to 0.3 of the size: 13.2 instead of 22 for a
    // label of 44.
    label->SetFontSizeRange(size * LineLabelMinShare, size);
    return label;
}

GenericButton* UiTheme::MakeButton(RectTransform& parent, std::string name, std::string label, const Color& color,
                                   float fontSize) {
    RectTransform& rect = MakeRect(parent, std::move(name));
    auto* button = rect.Object().AddComponent<GenericButton>();
    DressButton(*button, rect, std::move(label), color, fontSize);
    return button;
}

GenericExtendedButton* UiTheme::MakeExtendedButton(RectTransform& parent, std::string name, std::string label,
                                                   const Color& color, float fontSize) {
    RectTransform& rect = MakeRect(parent, std::move(name));
    auto* button = rect.Object().AddComponent<GenericExtendedButton>();
    // The look comes from the cover, not from a tint of the button's own colour.
    button->Transition = SelectionTransition::None;
    DressButton(*button, rect, std::move(label), color, fontSize);
    // Made after DressButton, so it follows the label among the button's children and covers both
    // label and background.
    Image* cover = MakePanel(rect, "Disabled", DisabledOverlay, RadiusMedium);
    // Panels keep their default pointer handling, so it is turned off here to leave the pointer to
    // the button beneath.
    cover->RaycastTarget = false;
    button->DeactiveImage = Ref<Image>(cover);
    // As the state the button shows now: made under a panel that is hidden (not interactable),
    // it already shows Disabled, and a later SetInteractable(false) changes nothing it would see.
    cover->Object().SetActive(button->CurrentSelectionState() == SelectionState::Disabled);
    return button;
}

Image* UiTheme::MakeProgressBar(RectTransform& bar, float radius, float inset) {
    // The track is made before the fill, so the fill comes later among the bar's children and lies
    // over it.
    MakePanel(bar, "Track", PanelLight, radius)->RaycastTarget = false;
    RectTransform& fillRect = MakeRect(bar, "Fill");
    // The fill's rectangle always spans the inset area, and progress changes only the share of it
    // that is drawn. In a bar 30 high with inset 4 the fill is 22 high.
    Stretch(fillRect, inset);
    auto* fill = fillRect.Object().AddComponent<Image>();
    fill->SetSprite(Sprites::White());
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillOrigin(Image::OriginHorizontalLeft);
    fill->SetFillAmount(0.f);
    fill->SetColor(Accent);
    fill->RaycastTarget = false;
    return fill;
}

ImageToggle* UiTheme::MakeToggle(RectTransform& parent, std::string name, const Sprite& offSprite,
                                 const Sprite& onSprite, const Color& color) {
    RectTransform& rect = MakeRect(parent, std::move(name));
    AnchorCenter(rect, ToggleSize);
    // The image carries the off sprite when the toggle is created, so add it first.
    auto* image = rect.Object().AddComponent<Image>();
    // Without a sprite the off state is an outline of radius 32 and thickness 8. The on state
    // below falls back to a filled shape of the same radius, so the outer corners match.
    image->SetSprite(offSprite.IsValid() ? offSprite : Sprites::RoundedRectOutline(RadiusPill * 0.5f, ToggleOutline));
    image->SetType(ImageType::Sliced);
    image->SetColor(color);
    auto* toggle = rect.Object().AddComponent<ImageToggle>();
    toggle->TargetGraphic = Ref<Graphic>(image);
    toggle->SpriteStates.Selected = onSprite.IsValid() ? onSprite : Sprites::RoundedRect(RadiusPill * 0.5f);
    return toggle;
}

// Looks only at direct children and returns the first one that has both the name and a Text
// component; a child with the name alone is passed over.
Text* UiTheme::ButtonLabel(const GenericButton& button) {
    for (const auto& child : button.Object().Children())
        if (child->Name() == LabelName)
            if (auto* text = child->GetComponent<Text>()) return text;
    return nullptr;
}

// The offsets are measured from the parent's lower left and upper right corners, hence the
// opposite signs. An inset of 10 makes the rectangle 20 narrower and 20 lower than its parent.
void UiTheme::Stretch(RectTransform& rect, float inset) {
    rect.SetAnchors(Vector2::Zero(), Vector2::One());
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMin({inset, inset});
    rect.SetOffsetMax({-inset, -inset});
}

void UiTheme::AnchorTop(RectTransform& rect, float height, float inset, float sideInset) {
    rect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rect.SetPivot({0.5f, 1.f});
    // With the anchors spread across the width, the x size is a difference from the parent's
    // width. In a parent 1080 wide, a side inset of 32 gives -64, so the strip is 1016 wide; the
    // height is absolute because both anchors share one y.
    rect.SetSizeDelta({-2.f * sideInset, height});
    // The pivot is on the top edge and y points up, so a positive inset has to move the strip
    // down.
    rect.SetAnchoredPosition({0.f, -inset});
}

void UiTheme::AnchorBottom(RectTransform& rect, float height, float inset, float sideInset) {
    rect.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    rect.SetPivot({0.5f, 0.f});
    rect.SetSizeDelta({-2.f * sideInset, height});
    // Measured from the bottom edge, so here the inset is added upwards.
    rect.SetAnchoredPosition({0.f, inset});
}

// With the pivot equal to the anchor, the rectangle's matching corner or edge sits on that point
// of the parent. Anchor {1, 0} with position {-32, 32} puts the lower right corner 32 in from both
// edges.
void UiTheme::AnchorAt(RectTransform& rect, const Vector2& anchor, const Vector2& size, const Vector2& position) {
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

void UiTheme::AnchorCenter(RectTransform& rect, const Vector2& size, const Vector2& position) {
    AnchorAt(rect, {0.5f, 0.5f}, size, position);
}

// Each bar is a thin rectangle turned about its centre, with a rounded panel stretched inside it
// that turns along. All measures are shares of size: at 100 the short bar is 32 x 13 at (-15, -2)
// and the long one 58 x 13 at (7, 6). Their lower ends overlap to form the corner of the mark, so
// the lengths, positions and angles have to be changed together.
void UiTheme::MakeCheckMark(RectTransform& disc, float size) {
    RectTransform& shortBar = MakeRect(disc, "Short");
    AnchorCenter(shortBar, {size * 0.32f, size * 0.13f}, {-size * 0.15f, -size * 0.02f});
    shortBar.SetLocalRotation(-45.f);
    MakePanel(shortBar, "Image", TextLight, size * 0.06f)->RaycastTarget = false;
    RectTransform& longBar = MakeRect(disc, "Long");
    AnchorCenter(longBar, {size * 0.58f, size * 0.13f}, {size * 0.07f, size * 0.06f});
    longBar.SetLocalRotation(50.f);
    MakePanel(longBar, "Image", TextLight, size * 0.06f)->RaycastTarget = false;
}
