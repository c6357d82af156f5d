/*
 * Stateless helpers for interface objects. Two of them build tweens and hand back the handle,
 * leaving the caller to stop or adjust them, while the pivot change acts at once.
 */
#include "core/ui/kit/UIUtilities.h"

#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

SequenceHandle UIUtilities::CreateRewardedButtonSequence(Button* button) {
    if (button == nullptr) return SequenceHandle();
    // One round lasts 2.9 s, 0.4 s of it rocking. The first and last swings cover 8 degrees in
    // 0.05 s and the middle ones 16 degrees in 0.1 s, so the rocking keeps one speed throughout.
    Transform& transform = button->GetTransform();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(1.f)
        .Append(Tweens::Scale(transform, 1.1f, 0.25f))
        .Append(Tweens::LocalRotate(transform, {0.f, 0.f, -8.f}, 0.05f))
        .Append(Tweens::LocalRotate(transform, {0.f, 0.f, 8.f}, 0.1f))
        .Append(Tweens::LocalRotate(transform, {0.f, 0.f, -8.f}, 0.1f))
        .Append(Tweens::LocalRotate(transform, {0.f, 0.f, 8.f}, 0.1f))
        .Append(Tweens::LocalRotate(transform, {0.f, 0.f, 0.f}, 0.05f))
        .Append(Tweens::Scale(transform, 1.f, 0.25f))
        .AppendInterval(1.f)
        .SetLoops(-1)
        .SetAutoKill(false)
        .SetLink(&button->Object());
    return sequence;
}

void UIUtilities::SetPivotWithPosition(RectTransform* rect, const Vector2& pivot) {
    if (rect == nullptr) return;
    rect->ForceUpdate();
    Transform& transform = rect->GetTransform();
    const Vector2 size = rect->Size();
    const Vector2 oldPivot = rect->Pivot();
    const Vector3 scale = transform.LocalScale();
    // How far the old pivot point lies from the new one, scaled and then rotated into the parent's
    // space. For a 200 wide unrotated rectangle at scale 1, going from pivot x 0 to 0.5 gives 200
    // * (0 - 0.5) = -100, and subtracting it moves the position 100 to the right, onto the centre.
    const Vector3 offset = transform.LocalRotation() * Vector3(size.x * (oldPivot.x - pivot.x) * scale.x,
                                                               size.y * (oldPivot.y - pivot.y) * scale.y, 0.f);
    // From the position before the change: the rectangle keeps its place whatever its
    // anchors (with spread anchors the pivot change itself moves the pivot point).
    const Vector3 before = transform.LocalPosition();
    rect->SetPivot(pivot);
    transform.SetLocalPosition(before - offset);
}

TweenHandle UIUtilities::FadeCanvasGroup(const Ref<CanvasGroup>& group, float alpha, float duration) {
    // Both lambdas hold their own copy of the reference, since the tween outlives this call and
    // the caller's reference may not.
    return Tweens::To(
        [group] { return group ? group->Alpha : 0.f; },
        [group](float value) {
            if (CanvasGroup* g = group.Get()) g->Alpha = value;
        },
        alpha, duration);
}
