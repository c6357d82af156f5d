/*
 * Plays a looping tap hint on two images. OnEnable resets both and starts one endless sequence:
 * wait, press the hand down, then flash the ring and let it grow and fade while the hand comes
 * back up. The callbacks look the ring up through its reference on each use, and OnLateFrame keeps
 * the ring under the hand. The sequence handle is the shared state: OnDisable kills through it,
 * and OnEnable replaces it.
 */
#include "core/ui/kit/TutorialTapWidget.h"

#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

using namespace Platform;

namespace Sorvel::UI::Widgets {

namespace {

// A value that is not a number fails the comparison too and becomes 0.
float NonNegative(float seconds) { return seconds > 0.f ? seconds : 0.f; }

} // namespace

TutorialTapWidget* TutorialTapWidget::Create(RectTransform& parent, float size) {
    RectTransform& rect = UiTheme::MakeRect(parent, "TutorialTap");
    UiTheme::AnchorCenter(rect, {size, size});
    // Built inactive so the widget starts with both images in place.
    rect.Object().SetActive(false);
    Image* tap = UiTheme::MakeImage(rect, "Tap", Sprites::Ring(256, 16.f), UiTheme::TextLight);
    UiTheme::AnchorCenter(tap->GetRectTransform(), {size, size});
    Image* hand = UiTheme::MakeImage(rect, "Hand", Sprites::Circle(128), UiTheme::TextLight.WithAlpha(0.9f));
    UiTheme::AnchorCenter(hand->GetRectTransform(), {size * 0.5f, size * 0.5f});
    auto* widget = rect.Object().AddComponent<TutorialTapWidget>();
    widget->HandImage = Ref<Image>(hand);
    widget->TapImage = Ref<Image>(tap);
    rect.Object().SetActive(true);
    return widget;
}

void TutorialTapWidget::SetTapAlpha(float alpha) {
    if (Image* tap = TapImage.Get()) tap->SetColor(tap->GetColor().WithAlpha(alpha));
}

// Without both images nothing starts, and assigning them later has no effect until the widget is
// enabled again.
void TutorialTapWidget::OnEnable() {
    Image* hand = HandImage.Get();
    Image* tap = TapImage.Get();
    if (hand == nullptr || tap == nullptr) return;
    hand->GetTransform().SetLocalScale(Vector3::One());
    tap->GetTransform().SetLocalScale(Vector3::One());
    SetTapAlpha(0.f);

    // Half goes to the press and half to the release. With the defaults a round lasts 1.5 + 0.25 +
    // 0.25 = 2 s.
    const float half = NonNegative(AnimationTime) * 0.5f;
    Transform& handTransform = hand->GetTransform();
    Transform& tapTransform = tap->GetTransform();
    // Killed before being replaced, so that two loops never animate the same images.
    _sequence.Kill();
    _sequence = Tweens::NewSequence();
    // Each round ends with the ring at scale 2 and alpha 0, so it is put back to its own size
    // before the next one. The hand needs no reset here because its last tween returns it to 1.
    _sequence.AppendCallback([this] {
                 SetTapAlpha(0.f);
                 if (Image* t = TapImage.Get()) t->GetTransform().SetLocalScale(Vector3::One());
             })
        .AppendInterval(NonNegative(PauseTime))
        .Append(Tweens::Scale(handTransform, 0.8f, half))
        .AppendCallback([this] { SetTapAlpha(1.f); })
        .Append(Tweens::To([this] { return TapImage ? TapImage->GetColor().a : 0.f; },
                           [this](float a) { SetTapAlpha(a); }, 0.f, half)
                    .SetEase(Ease::InCubic))
        .Join(Tweens::Scale(tapTransform, 2.f, half))
        .Join(Tweens::Scale(handTransform, 1.f, half))
        .SetLoops(-1)
        .SetLink(&Object());
}

// The images stay as the kill leaves them; the next OnEnable resets their scales and the ring's
// alpha.
void TutorialTapWidget::OnDisable() { _sequence.Kill(); }

void TutorialTapWidget::OnLateFrame() {
    Image* hand = HandImage.Get();
    Image* tap = TapImage.Get();
    if (hand == nullptr || tap == nullptr) return;
    // Local positions are compared and copied, which matches on screen as long as both images
    // share a parent, as they do in Create.
    const Vector3 handPosition = hand->GetTransform().LocalPosition();
    if (tap->GetTransform().LocalPosition() != handPosition) tap->GetTransform().SetLocalPosition(handPosition);
}

void TutorialTapWidget::OnCloned(const CloneContext& context) {
    context.Remap(HandImage);
    context.Remap(TapImage);
    // The clone starts with an empty handle, so its own Kill cannot stop the sequence of the
    // widget it was copied from.
    _sequence = SequenceHandle();
}

} // namespace Sorvel::UI::Widgets
