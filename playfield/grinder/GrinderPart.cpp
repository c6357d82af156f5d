/*
 * Spins a part with one looping linear tween, started on creation and killed on destruction.
 */
#include "playfield/grinder/GrinderPart.h"

#include "platform/tween/Tweens.h"

void GrinderPart::OnCreate() { StartRotation(); }

void GrinderPart::StartRotation() {
    Sequence.Kill();
    // The z angle is one full turn, its sign picking the direction; FastBeyond360 is needed
    // because a shortest-path rotation would treat 360 degrees as none.
    const Platform::Vector3 target(0.f, 90.f, reverseRotation ? 360.f : -360.f);
    Sequence = Platform::Tweens::LocalRotate(GetTransform(), target, TurnSeconds, Platform::RotateMode::FastBeyond360)
                   .SetEase(Platform::Ease::Linear)
                   .SetLoops(-1, Platform::LoopType::Restart)
                   .SetLink(&Object());
    if (const int id = RotationTweenId(); id != 0) Sequence.SetId(id);
}

void GrinderPart::OnDestroy() { Sequence.Kill(); }
