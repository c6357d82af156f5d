/*
 * Switches a badge on or off and replaces its tween sequence, which the caller owns and passes in
 * again on each call.
 */
#include "core/ui/kit/NotificationWiggle.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using namespace Platform;

void NotificationWiggle::SetVisible(SequenceHandle& sequence, Image* badge, bool visible, const Quaternion& rest,
                                    const Style& style) {
    if (badge != nullptr) badge->Object().SetActive(visible);
    if (sequence.IsActive()) sequence.Kill(true);
    sequence = SequenceHandle();
    if (!visible || badge == nullptr) return;
    Transform& transform = badge->GetTransform();
    // Both swings are measured from rest, not from the current rotation, so repeated calls cannot
    // make the badge drift.
    const Vector3 left = (rest * Quaternion::Euler(0.f, 0.f, style.degrees)).EulerAngles();
    const Vector3 right = (rest * Quaternion::Euler(0.f, 0.f, -style.degrees)).EulerAngles();
    sequence = Tweens::NewSequence();
    // The middle swing covers twice the angle, hence twice the time. The moves take 1.2 s in
    // total, so with the default pause of 10 s a loop lasts 11.2 s.
    sequence.Append(Tweens::Scale(transform, style.scale, 0.3f).SetEase(Ease::OutSine))
        .Append(Tweens::LocalRotate(transform, left, 0.15f).SetEase(Ease::OutSine))
        .Append(Tweens::LocalRotate(transform, right, 0.3f).SetEase(Ease::InOutSine))
        .Append(Tweens::LocalRotate(transform, rest.EulerAngles(), 0.15f).SetEase(Ease::InSine))
        .Append(Tweens::Scale(transform, 1.f, 0.3f).SetEase(Ease::InSine))
        .AppendInterval(style.pause)
        .SetLoops(-1)
        .SetLink(&badge->Object());
}
