/*
 * Animates one stack with two tweens on its transform, one for scale and one for position, which
 * run side by side. Starting again kills both first, so older ones don't compete with the new, and
 * destruction kills them too.
 */
#include "playfield/grinder/MoneyStackController.h"

#include <cmath>

#include "platform/tween/Tweens.h"

Platform::Vector3 MoneyStackController::ItemSize() const {
    if (auto* renderer = itemRenderer.Get()) return renderer->WorldBounds().Size();
    return Platform::Vector3::One();
}

void MoneyStackController::StartMovement(const Platform::Vector3& start, const Platform::Vector3& end,
                                         const Platform::Vector3& finalScale, float speed) {
    Platform::Transform& t = GetTransform();
    t.SetPosition(start);
    t.SetLocalScale(Platform::Vector3::Zero());
    _revealTween.Kill();
    _movementTween.Kill();
    _revealTween = Platform::Tweens::Scale(t, finalScale, RevealSeconds).SetEase(Platform::Ease::OutBack).SetLink(&Object());
    // Speed-based tweens take this as units per second, so 10 units at 5 last 2 s; a zero,
    // negative or non-finite speed becomes 1.
    const float unitsPerSecond = std::isfinite(speed) && speed > 0.f ? speed : 1.f;
    _movementTween = Platform::Tweens::Move(t, end, unitsPerSecond)
                         .SetSpeedBased(true)
                         .SetEase(Platform::Ease::OutBounce)
                         .SetLink(&Object());
    IsInitialized = true;
}

void MoneyStackController::OnDestroy() {
    _revealTween.Kill();
    _movementTween.Kill();
}
