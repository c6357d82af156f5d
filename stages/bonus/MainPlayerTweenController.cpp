#include "stages/bonus/MainPlayerTweenController.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

using Platform::Vector3;

MainPlayerTweenController::MainPlayerTweenController(const MainPlayerTweenController& other)
    : Platform::Component(other),
      additionPeekScale(other.additionPeekScale),
      additionDuration(other.additionDuration),
      additionEase(other.additionEase),
      multiplicationPeekScale(other.multiplicationPeekScale),
      multiplicationDuration(other.multiplicationDuration),
      multiplicationVibrato(other.multiplicationVibrato),
      multiplicationElasticity(other.multiplicationElasticity) {}

void MainPlayerTweenController::Initialize() {
    if (IsInitialized) return;
    Platform::Transform& transform = GetTransform();
    // A single swing out and back, shaped by the addition ease.
    _additionTweener = Platform::Tweens::PunchScale(transform, Vector3::One() * additionPeekScale, additionDuration, 1, 0.f)
                           .SetEase(additionEase)
                           .SetAutoKill(false)
                           .SetLink(&Object())
                           .Pause();
    _multiplicationTweener = Platform::Tweens::PunchScale(transform, Vector3::One() * multiplicationPeekScale,
                                                          multiplicationDuration, multiplicationVibrato,
                                                          multiplicationElasticity)
                                 .SetAutoKill(false)
                                 .SetLink(&Object())
                                 .Pause();
    IsInitialized = true;
}

void MainPlayerTweenController::Replay(Platform::TweenHandle& tween, Platform::TweenHandle& other) {
    if (tween.IsActive() && tween.IsPlaying()) return;
    // Both punch the same scale and read their start when they start: the other one is put
    // back to its start first, so a punch never starts from a swollen scale and never leaves
    // the object larger than it was.
    if (other.IsActive() && other.IsPlaying()) other.Goto(0.f);
    tween.Restart();
}

void MainPlayerTweenController::PlayAdditionTweener() { Replay(_additionTweener, _multiplicationTweener); }

void MainPlayerTweenController::PlayMultiplicationTweener() { Replay(_multiplicationTweener, _additionTweener); }

void MainPlayerTweenController::OnDestroy() {
    if (_additionTweener.IsActive()) _additionTweener.Kill();
    if (_multiplicationTweener.IsActive()) _multiplicationTweener.Kill();
}
