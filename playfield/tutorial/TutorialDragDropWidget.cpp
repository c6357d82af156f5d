/*
 * Builds the drag hint and plays it as one endless sequence. Create assembles a ring and a hand
 * around the widget's centre, and OnEnable resets both, reads the target's position once and
 * starts the sequence. The sequence moves and scales the hand and fades the ring, while
 * OnLateFrame carries the ring along with the hand. The sequence handle is the only running state:
 * enabling and disabling both kill it, so a restart always begins from the reset pose. Set
 * dropTarget before the enabling that should use it.
 */
#include "playfield/tutorial/TutorialDragDropWidget.h"

#include <algorithm>
#include <string>

#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

using namespace Platform;

namespace {

float NonNegative(float seconds) { return seconds > 0.f ? seconds : 0.f; }

// A rounded shape of the hand, centred at centre (from the fingertip, y up), in hand units.
Image* HandShape(RectTransform& hand, const std::string& name, Vector2 centre, Vector2 size, float rotation,
                 const Color& color) {
    // The corner radius is half the shorter side, which gives fully rounded ends: a 90 by 72 palm
    // gets a radius of 36.
    Image* image = UiTheme::MakePanel(hand, name, color, std::min(size.x, size.y) * 0.5f);
    // The hint lies over the things the player has to drag, so its shapes must not catch the
    // touch.
    image->RaycastTarget = false;
    RectTransform& rect = image->GetRectTransform();
    // Anchored to the middle of the hand's top edge, so centre is measured down from the fingertip
    // and not from the middle of the hand.
    rect.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    rect.SetLocalRotation(rotation);
    return image;
}

} // namespace

// The waits in OnEnable take 0.35, 0.15, 0.15 and 0.35 of the pause, which add up to one whole
// pause. The ring fades run alongside the hand's scaling and add no time. With the defaults this
// gives 0.5 + 2 * 0.25 + 1.5 = 2.5 seconds.
float TutorialDragDropWidget::CycleDuration() const {
    return NonNegative(pauseTime) + 2.f * NonNegative(tapAnimationTime) + NonNegative(moveAnimationTime);
}

TutorialDragDropWidget* TutorialDragDropWidget::Create(RectTransform& parent, float size) {
    RectTransform& rect = UiTheme::MakeRect(parent, "TutorialDragDrop");
    UiTheme::AnchorCenter(rect, {size, size});
    // Built inactive so the gesture starts once everything is in place.
    rect.Object().SetActive(false);

    Image* tap = UiTheme::MakeImage(rect, "Tap", Sprites::Ring(256, 20.f), UiTheme::Gold);
    UiTheme::AnchorCenter(tap->GetRectTransform(), {size * 0.55f, size * 0.55f});

    // The hand: its object's point is the fingertip. A dark outline under a white fill, so it
    // reads on the light playfield and on the dark board alike.
    const float outline = size * 0.035f;
    // Every measure is a share of size, so the hand keeps its proportions at any size. At 180 the
    // finger is 39.6 by 100.8 and the outline 6.3.
    const Vector2 fingerSize{size * 0.22f, size * 0.56f};
    const Vector2 palmCentre{size * 0.09f, -size * 0.66f}, palmSize{size * 0.5f, size * 0.4f};
    const Vector2 thumbCentre{-size * 0.19f, -size * 0.56f}, thumbSize{size * 0.15f, size * 0.3f};
    Image* handImage = UiTheme::MakeImage(rect, "Hand", Sprites::RoundedRect(fingerSize.x * 0.5f), UiTheme::TextDark);
    handImage->SetType(ImageType::Sliced);
    RectTransform& hand = handImage->GetRectTransform();
    hand.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    hand.SetPivot({0.5f, 1.f});
    hand.SetSizeDelta(fingerSize + Vector2(2.f * outline, 2.f * outline));
    hand.SetAnchoredPosition({0.f, outline});
    // One group fades the outline, palm, thumb and finger together; the hand image's own colour
    // would reach only the finger's outline.
    auto* group = hand.Object().AddComponent<CanvasGroup>();
    group->BlocksRaycasts = false;
    group->Interactable = false;
    const Vector2 rim{2.f * outline, 2.f * outline};
    // One outline below the top edge leaves an even rim around the finger. At size 180 the centre
    // is at -6.3 - 50.4 = -56.7, exactly half the outlined height of 113.4.
    const Vector2 fingerCentre{0.f, -outline - fingerSize.y * 0.5f};
    // Both outlines are made before the fills, so that the fills cover them where palm, thumb and
    // finger meet and the hand reads as one shape.
    HandShape(hand, "PalmOutline", palmCentre, palmSize + rim, 0.f, UiTheme::TextDark);
    HandShape(hand, "ThumbOutline", thumbCentre, thumbSize + rim, 35.f, UiTheme::TextDark);
    HandShape(hand, "Palm", palmCentre, palmSize, 0.f, UiTheme::TextLight);
    HandShape(hand, "Thumb", thumbCentre, thumbSize, 35.f, UiTheme::TextLight);
    HandShape(hand, "Finger", fingerCentre, fingerSize, 0.f, UiTheme::TextLight);

    auto* widget = rect.Object().AddComponent<TutorialDragDropWidget>();
    widget->handImage = Ref<Image>(handImage);
    widget->handGroup = Ref<CanvasGroup>(group);
    widget->tapImage = Ref<Image>(tap);
    // The references are set by now, so OnEnable can find the hand and the ring. There is no
    // target yet: after setting one, the caller has to disable and enable the widget for the hand
    // to travel.
    rect.Object().SetActive(true);
    return widget;
}

void TutorialDragDropWidget::SetHandAlpha(float alpha) {
    if (CanvasGroup* group = handGroup.Get()) {
        group->Alpha = alpha;
    } else if (Image* hand = handImage.Get()) {
        hand->SetColor(hand->GetColor().WithAlpha(alpha));
    }
}

float TutorialDragDropWidget::HandAlpha() const {
    if (const CanvasGroup* group = handGroup.Get()) return group->Alpha;
    const Image* hand = handImage.Get();
    return hand != nullptr ? hand->GetColor().a : 0.f;
}

void TutorialDragDropWidget::SetTapAlpha(float alpha) {
    if (Image* tap = tapImage.Get()) tap->SetColor(tap->GetColor().WithAlpha(alpha));
}

float TutorialDragDropWidget::TapAlpha() const {
    const Image* tap = tapImage.Get();
    return tap != nullptr ? tap->GetColor().a : 0.f;
}

void TutorialDragDropWidget::OnEnable() {
    Image* hand = handImage.Get();
    Image* tap = tapImage.Get();
    // Killed before the null check, so a widget that has lost an image doesn't keep an old
    // sequence running.
    _sequence.Kill();
    if (hand == nullptr || tap == nullptr) return;
    Transform& handTransform = hand->GetTransform();
    // A killed sequence can leave the hand halfway and pressed. The reset also has to come before
    // end is read, because without a target end is the hand's own position and the hand then taps
    // on the spot.
    handTransform.SetLocalPosition(Vector3::Zero());
    handTransform.SetLocalScale(Vector3::One());
    tap->GetTransform().SetLocalPosition(Vector3::Zero());
    tap->GetTransform().SetLocalScale(Vector3::One());
    SetHandAlpha(0.f);
    SetTapAlpha(0.f);

    const SceneObject* target = dropTarget.Get();
    const Vector3 end = target != nullptr ? target->GetTransform().Position() : handTransform.Position();
    if (CycleDuration() <= 0.f) {
        // Nothing to animate (a looping sequence without length would never end a frame):
        // the hand simply shows at the target.
        handTransform.SetPosition(end);
        SetHandAlpha(1.f);
        return;
    }
    const float pause = NonNegative(pauseTime);
    const float tapTime = NonNegative(tapAnimationTime);
    auto tapAlpha = [this](float to, float duration) {
        return Tweens::To([this] { return TapAlpha(); }, [this](float a) { SetTapAlpha(a); }, to, duration)
            .SetEase(Ease::InCubic);
    };
    // With the default times one pass runs: hand shown at 0, press from 0.175 to 0.425, move from
    // 0.5 to 2.0, release from 2.075 to 2.325, end at 2.5 seconds.
    _sequence = Tweens::NewSequence();
    _sequence
        .AppendCallback([this] {
            SetHandAlpha(1.f);
            SetTapAlpha(0.f);
            if (Image* t = tapImage.Get()) t->GetTransform().SetLocalScale(Vector3::One());
        })
        .AppendInterval(pause * 0.35f)
        .Append(Tweens::Scale(handTransform, 0.8f, tapTime).SetEase(Ease::InCubic))
        .Join(tapAlpha(1.f, tapTime))
        .AppendInterval(pause * 0.15f)
        .Append(Tweens::Move(handTransform, end, NonNegative(moveAnimationTime)).SetEase(Ease::OutSine))
        .AppendInterval(pause * 0.15f)
        .Append(Tweens::Scale(handTransform, 1.f, tapTime).SetEase(Ease::InCubic))
        .Join(tapAlpha(0.f, tapTime))
        .AppendInterval(pause * 0.35f)
        .SetLoops(-1)
        .SetLink(&Object());
}

void TutorialDragDropWidget::OnDisable() { _sequence.Kill(); }

void TutorialDragDropWidget::OnLateFrame() {
    Image* hand = handImage.Get();
    Image* tap = tapImage.Get();
    if (hand == nullptr || tap == nullptr) return;
    // Hand and ring share a parent and a centre anchor, so the local position can be copied as it
    // is. The scale is left alone: the ring keeps its size while the hand shrinks to 0.8.
    const Vector3& handPosition = hand->GetTransform().LocalPosition();
    if (tap->GetTransform().LocalPosition() != handPosition) tap->GetTransform().SetLocalPosition(handPosition);
}

void TutorialDragDropWidget::OnCloned(const CloneContext& context) {
    context.Remap(handImage);
    context.Remap(handGroup);
    context.Remap(tapImage);
    context.Remap(dropTarget);
    // The copy drops the handle so that it can't kill the source's sequence; its own is made in
    // OnEnable.
    _sequence = SequenceHandle();
}
