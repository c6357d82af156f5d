#pragma once
// QuillorPiggyBank: the piggy bank of the cannon scene. Every bouncy numbered ball entering its
// trigger destroys itself, and the bank's model gets a scale punch; when a punch ends the coin or
// note blast plays and, with enableScaleIncrement, the bank grows by scaleIncrementOffset. A new
// swallow completes the running punch at once, so every ball counts. No money is paid.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {
class ParticleSystem;
}

class QuillorPiggyBank : public Platform::Component {
public:
    PLATFORM_CLONEABLE(QuillorPiggyBank)

    enum class ParticleShape { Dollar = 0, Coin = 1 };

    // --- Set in the scene.
    Platform::Ref<Platform::SceneObject> modelTransform;
    ParticleShape shape = ParticleShape::Coin;
    float targetScale = 0.25f;
    float duration = 0.3f;
    int vibrato = 8;
    float elasticity = 0.6f;
    bool enableScaleIncrement = true;
    float scaleIncrementOffset = 0.02f;
    Platform::Ref<Platform::ParticleSystem> coinBlastParticle;
    Platform::Ref<Platform::ParticleSystem> dollarBlastParticle;

    void PlayScaleTweener();
    // Balls swallowed so far.
    int SwallowedCount() const { return _swallowedCount; }
    Platform::ParticleSystem* ChosenParticle() const { return _choosenParticle.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void ChooseParticle();
    void ScaleTweener_OnComplete();

    Platform::TweenHandle _scaleTweener;
    Platform::Ref<Platform::ParticleSystem> _choosenParticle;
    int _swallowedCount = 0;
};
