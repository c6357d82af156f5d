#include "playfield/board/DragItem.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/log/Log.h"
#include "platform/ui/Sprites.h"

using Platform::Color;
using Platform::Ref;
using Platform::Sprite;

namespace {
// Must stay half the size of SpriteSet, since GetSprites reads two entries per form.
constexpr size_t FormCount = 4;

// Scales the colour but not the opacity: a channel of 0.5 becomes 0.35 while alpha stays as it
// was.
Color Darker(const Color& c) { return Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a}; }
} // namespace

DragItem::DragItem() : colors(DefaultColors()) {}

// Visibility, the initialised flag, the form and the cached rectangle are left at their defaults;
// a copied rectangle reference could still point at the source's object.
DragItem::DragItem(const DragItem& other)
    : Platform::Component(other), innerImage(other.innerImage), outerImage(other.outerImage),
      canvasGroup(other.canvasGroup), infoText(other.infoText), sprites(other.sprites), colors(other.colors) {}

void DragItem::OnCloned(const Platform::CloneContext& context) {
    context.Remap(innerImage);
    context.Remap(outerImage);
    context.Remap(canvasGroup);
    context.Remap(infoText);
}

DragItem::ColorSet DragItem::DefaultColors() {
    return {UiTheme::Accent, Darker(UiTheme::Accent),         UiTheme::ButtonRewarded, Darker(UiTheme::ButtonRewarded),
            UiTheme::Danger, Darker(UiTheme::Danger),         UiTheme::Premium,        Darker(UiTheme::Premium)};
}

DragItem* DragItem::Create(Platform::RectTransform& parent, Platform::Vector2 size) {
    using namespace Platform;
    RectTransform& rect = UiTheme::MakeRect(parent, "DragItem");
    UiTheme::AnchorCenter(rect, size);
    auto* ghost = rect.Object().AddComponent<DragItem>();
    ghost->canvasGroup = Ref<CanvasGroup>(rect.Object().AddComponent<CanvasGroup>());
    // Ngon, Sphere, Square, Triangle: inner and outer shapes made in code.
    const Sprite circle = Sprites::Circle(128);
    const Sprite rounded = Sprites::RoundedRect(UiTheme::RadiusMedium);
    const Sprite sharp = Sprites::RoundedRect(UiTheme::RadiusSmall * 0.5f);
    // Pairs in form order: index 0 takes a rounded inner and a circle outer, index 3 takes entries
    // 6 and 7, both sharp.
    ghost->sprites = {rounded, circle, circle, circle, rounded, rounded, sharp, sharp};
    Image* outer = UiTheme::MakePanel(rect, "Outer", Color::White(), 0.f);
    // The inner shape is a child of the outer one, so the two move together, and the margin below
    // leaves the outer colour showing as a rim.
    Image* inner = UiTheme::MakePanel(outer->GetRectTransform(), "Inner", Color::White(), 0.f);
    UiTheme::Stretch(inner->GetRectTransform(), 18.f);
    outer->RaycastTarget = false;
    inner->RaycastTarget = false;
    ghost->canvasGroup->BlocksRaycasts = false;
    ghost->canvasGroup->Interactable = false;
    ghost->outerImage = Ref<Image>(outer);
    ghost->innerImage = Ref<Image>(inner);
    ghost->infoText = Ref<Text>(UiTheme::MakeLabel(rect, "InfoText", "", UiTheme::FontLarge, UiTheme::TextLight));
    ghost->SetVisibility(false);
    return ghost;
}

Platform::RectTransform* DragItem::Rect() const {
    // Looked up on first use and then kept, as the drag layer asks for it every dragging frame.
    if (!_rect) _rect = Ref<Platform::RectTransform>(&Platform::RectTransform::Of(Object()));
    return _rect.Get();
}

bool DragItem::GetSprites(BumperForms form, Sprite& inner, Sprite& outer) const {
    const int index = static_cast<int>(form);
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index. On
    // false, inner and outer are left untouched.
    if (index < 0 || static_cast<size_t>(index) >= FormCount) return false;
    inner = sprites[static_cast<size_t>(index) * 2];
    outer = sprites[static_cast<size_t>(index) * 2 + 1];
    return true;
}

void DragItem::Initialize() {
    const GameConfigs* configs = GameConfigs::Instance;
    // Missing configs quietly give Sphere. The form is read only here, so a later change in the
    // configs shows after another Initialize.
    _form = configs != nullptr ? configs->BumperFormType : BumperForms::Sphere;
    Sprite inner, outer;
    if (!GetSprites(_form, inner, outer)) {
        Platform::Log::Error("DragItem: unknown bumper form " + std::to_string(static_cast<int>(_form)) +
                             "; Sphere used");
        _form = BumperForms::Sphere;
        GetSprites(_form, inner, outer);
    }
    if (auto* image = innerImage.Get()) {
        image->SetSprite(inner);
        // Sprites with a border are sliced, which keeps their corners in shape when the image is
        // resized; the others are simply stretched.
        image->SetType(inner.HasBorder() ? Platform::ImageType::Sliced : Platform::ImageType::Simple);
        image->RaycastTarget = false;
    }
    if (auto* image = outerImage.Get()) {
        image->SetSprite(outer);
        image->SetType(outer.HasBorder() ? Platform::ImageType::Sliced : Platform::ImageType::Simple);
        image->RaycastTarget = false;
    }
    if (auto* label = infoText.Get()) label->RaycastTarget = false;
    if (auto* group = canvasGroup.Get()) {
        group->BlocksRaycasts = false;
        group->Interactable = false;
    }
    SetVisibility(false);
    IsInitialized = true;
}

// For an operation without a colour pair the label still changes, but the images keep the colours
// of the previous piece.
void DragItem::ShowItem(MathOperationType operation, const std::string& info, bool negative) {
    UpdateInnerAndOuterImageColor(operation, negative);
    if (auto* label = infoText.Get()) label->SetText(info);
    SetVisibility(true);
}

// The object stays active and only its alpha changes. IsVisible is set even without a group, so
// the drag state stays right.
void DragItem::SetVisibility(bool visible) {
    IsVisible = visible;
    if (auto* group = canvasGroup.Get()) group->Alpha = visible ? 1.f : 0.f;
}

// Nothing is repainted here; the images take the new colours at the next ShowItem.
void DragItem::AssignLevelDataColorHarmony(const ColorSet& harmony) { colors = harmony; }

void DragItem::ModifyAdditionColorSet(const Color& inner, const Color& outer) {
    colors[0] = inner;
    colors[1] = outer;
}

void DragItem::ModifyAdditionColorSet(float innerR, float innerG, float innerB, float innerA, float outerR,
                                      float outerG, float outerB, float outerA) {
    ModifyAdditionColorSet(Color{innerR, innerG, innerB, innerA}, Color{outerR, outerG, outerB, outerA});
}

void DragItem::UpdateInnerAndOuterImageColor(MathOperationType operation, bool negative) {
    // A negative addition picks pair 2, so inner and outer come from colours 4 and 5; a negative
    // multiplication picks pair 3, colours 6 and 7.
    size_t pair = 0;
    if (operation == MathOperationType::Addition) pair = negative ? 2 : 0;
    else if (operation == MathOperationType::Multiplication) pair = negative ? 3 : 1;
    else return;
    if (auto* image = innerImage.Get()) image->SetColor(colors[pair * 2]);
    if (auto* image = outerImage.Get()) image->SetColor(colors[pair * 2 + 1]);
}
