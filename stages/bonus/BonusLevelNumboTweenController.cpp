/*
 * Keeps one tween handle per object, so starting, stopping and destroying all act on the same
 * shrink.
 */
#include "stages/bonus/BonusLevelNumboTweenController.h"

#include <utility>

#include "platform/math/Vector3.h"
#include "platform/tween/Tweens.h"

using namespace Platform;

void BonusLevelNumboTweenController::ShrinkAndDisappear(std::function<void()> onComplete) {
    // The kill comes first because the assignment below overwrites the only handle held to a
    // running tween.
    _scaleTween.Kill();
    _scaleTween = Tweens::Scale(GetTransform(), Vector3::One() * ShrunkScale, shrinkDuration)
                      .SetEase(shrinkEase)
                      .SetLink(&Object());
    if (onComplete) _scaleTween.OnComplete(std::move(onComplete));
}

void BonusLevelNumboTweenController::KillShrink() { _scaleTween.Kill(); }

void BonusLevelNumboTweenController::OnDestroy() { _scaleTween.Kill(); }
