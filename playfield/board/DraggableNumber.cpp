/*
 * Draws a numbered piece as a coloured background with one line of text, both derived from its
 * operation and level. CreateTemplate builds the object and DressTemplate fills in its parts and
 * references. Initialize then stores the operation and level and calls OperationValuesChanged,
 * which refreshes number, text and colour together, so code that changes either value later must
 * call it again. The reveal tween is separate and only touches the scale.
 */
#include "playfield/board/DraggableNumber.h"

#include "core/ui/kit/UiTheme.h"
#include "playfield/bumpers/OperationItem.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

using Platform::Color;
using Platform::Ref;

// The reveal tween is not copied, so killing the copy's tween can't stop the one running on the
// source.
DraggableNumber::DraggableNumber(const DraggableNumber& other)
    : BumperBase(other), numberText(other.numberText), BackgroundImage(other.BackgroundImage),
      rectTransform(other.rectTransform), canvasGroup(other.canvasGroup) {}

void DraggableNumber::OnCloned(const Platform::CloneContext& context) {
    context.Remap(numberText);
    context.Remap(BackgroundImage);
    context.Remap(rectTransform);
    context.Remap(canvasGroup);
}

Platform::SceneObject* DraggableNumber::CreateTemplate(const std::string& name) {
    using namespace Platform;
    SceneObject* root = Scene::CreateTemplate(name);
    DressTemplate(*root, *root->AddComponent<DraggableNumber>());
    return root;
}

// Takes the component from the caller instead of adding one, so an object that already carries its
// piece component can be given the same look.
void DraggableNumber::DressTemplate(Platform::SceneObject& root, DraggableNumber& pieceComponent) {
    using namespace Platform;
    RectTransform& rect = RectTransform::Of(root);
    UiTheme::Stretch(rect, 8.f);
    DraggableNumber* piece = &pieceComponent;
    piece->rectTransform = Ref<RectTransform>(&rect);
    piece->canvasGroup = Ref<CanvasGroup>(root.AddComponent<CanvasGroup>());
    Image* background = UiTheme::MakePanel(rect, "Background", BackgroundColorFor(MathOperationType::Addition, false),
                                           UiTheme::RadiusMedium);
    // Presses on the piece reach the cell below through the parents.
    background->RaycastTarget = true;
    piece->BackgroundImage = Ref<Image>(background);
    // The label keeps clear of the rounded corners and stays on one line, shrinking for long
    // numbers such as "%150M" or "+1.05t" rather than breaking them over the cell.
    RectTransform& labelArea = UiTheme::MakeRect(rect, "LabelArea");
    // The label sits in its own inset area, so the margin applies to the text and not to the
    // background.
    UiTheme::Stretch(labelArea, LabelInset);
    Text* label = UiTheme::MakeLineLabel(labelArea, "NumberText", "", UiTheme::FontLarge, UiTheme::TextLight);
    piece->numberText = Ref<Text>(label);
}

Color DraggableNumber::BackgroundColorFor(MathOperationType operation, bool negative) {
    switch (operation) {
    case MathOperationType::Addition: return negative ? UiTheme::Danger : UiTheme::Accent;
    case MathOperationType::Multiplication: return negative ? UiTheme::Premium : UiTheme::ButtonRewarded;
    default: return UiTheme::Disabled;
    }
}

// Operation and level must be stored before the refresh, which computes everything from them.
void DraggableNumber::Initialize(MathOperationType operation, int level, const Platform::Vector3& attachPoint) {
    Operation = operation;
    Level = level;
    OperationValuesChanged();
    GetTransform().SetPosition(attachPoint);
    IsInitialized = true;
}

void DraggableNumber::OperationValuesChanged() {
    // For other operations Number keeps its previous value, while the text and colour below are
    // still refreshed.
    if (Operation == MathOperationType::Addition || Operation == MathOperationType::Multiplication) Number = GetNumber();
    OperationString = GetOperationString();
    if (auto* label = numberText.Get()) label->SetText(OperationString);
    if (auto* background = BackgroundImage.Get()) {
        // The current opacity is carried over to the new colour: if SetBackgroundImageSprite set
        // 0.4, a level change recolours the piece and it stays at 0.4.
        const float alpha = background->GetColor().a;
        background->SetColor(BackgroundColorFor(Operation, IsNegative()).WithAlpha(alpha));
    }
}

// Only the alpha of the present colour is replaced, so the tint of the operation also applies to
// the new sprite.
void DraggableNumber::SetBackgroundImageSprite(const Platform::Sprite& sprite, float opacity) {
    auto* background = BackgroundImage.Get();
    if (background == nullptr) return;
    background->SetSprite(sprite);
    background->SetColor(background->GetColor().WithAlpha(opacity));
}

// Switches the label's whole object, leaving its text in place for when it is shown again.
void DraggableNumber::SetVisibilityOfVisualLabel(bool visible) {
    if (auto* label = numberText.Get()) label->Object().SetActive(visible);
}

void DraggableNumber::StartRevealTween() {
    // A reveal still running is stopped first, or two tweens would write the same scale.
    _revealTween.Kill();
    auto* group = canvasGroup.Get();
    if (group == nullptr) return;
    Platform::Transform& t = group->GetTransform();
    // Set to zero before the tween starts, so the piece grows from nothing; OutBack carries it
    // slightly past full size before it settles at 1.
    t.SetLocalScale(Platform::Vector3::Zero());
    _revealTween = Platform::Tweens::Scale(t, 1.f, RevealSeconds).SetEase(Platform::Ease::OutBack).SetLink(&Object());
}

float DraggableNumber::GetNumber() { return OperationItem::GetNumber(Operation, Level); }

std::string DraggableNumber::GetOperationString() { return OperationItem::GetOperationString(Operation, Level); }

void DraggableNumber::OnDestroy() {
    BumperBase::OnDestroy();
    // Stops a reveal that is still running, so it does not go on scaling a piece that is being
    // destroyed.
    _revealTween.Kill();
}
