#include "playfield/showcase/cannon/QuillorPiggyBank.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboBouncyController.h"

using namespace Platform;

void QuillorPiggyBank::ChooseParticle() {
    _choosenParticle = shape == ParticleShape::Coin ? coinBlastParticle : dollarBlastParticle;
}

void QuillorPiggyBank::OnCreate() { ChooseParticle(); }

// A bank built in code gets its fields after it was created: the choice is made again before its
// first frame.
void QuillorPiggyBank::OnStart() { ChooseParticle(); }

void QuillorPiggyBank::OnTriggerEnter(Collider& other) {
    auto* ball = other.Object().GetComponentInParent<NumboBouncyController>();
    // A ball already on its way out (a second collider of it, or swallowed this step) counts once.
    if (ball == nullptr || ball->IsDestroyRaised()) return;
    const bool managed = ball->Manager.Get() != nullptr;
    ball->ForceDestroySelf();
    // A ball no manager knows has nobody to destroy it on the event.
    if (!managed) ball->Object().Destroy();
    ++_swallowedCount;
    PlayScaleTweener();
}

void QuillorPiggyBank::PlayScaleTweener() {
    // The running punch ends now (and with it its growth), so each swallow counts once.
    if (_scaleTweener.IsActive()) {
        _scaleTweener.Complete();
        _scaleTweener.Kill();
    }
    SceneObject* model = modelTransform.Get();
    if (model == nullptr) {
        ScaleTweener_OnComplete();
        return;
    }
    _scaleTweener = Tweens::PunchScale(model->GetTransform(), Vector3(targetScale, targetScale, targetScale), duration,
                                       vibrato, elasticity)
                        .OnComplete([this] { ScaleTweener_OnComplete(); });
}

void QuillorPiggyBank::ScaleTweener_OnComplete() {
    if (IsDestroyed()) return;
    if (ParticleSystem* blast = _choosenParticle.Get()) blast->Play(true);
    if (enableScaleIncrement) {
        Transform& t = GetTransform();
        t.SetLocalScale(t.LocalScale() + Vector3(scaleIncrementOffset, scaleIncrementOffset, scaleIncrementOffset));
    }
}

void QuillorPiggyBank::OnDestroy() {
    if (_scaleTweener.IsActive()) _scaleTweener.Kill();
}

void QuillorPiggyBank::OnCloned(const CloneContext& context) {
    context.Remap(modelTransform);
    context.Remap(coinBlastParticle);
    context.Remap(dollarBlastParticle);
    _scaleTweener = TweenHandle();
    _choosenParticle.Reset();
}
