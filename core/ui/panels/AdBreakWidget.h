#pragma once
// AdBreakWidget: announces an interstitial break. ShowInfo(reward) pops it in (alpha and
// scale to 1 over 0.4 s with an overshooting ease) with the money the break pays, then it
// wobbles for attention (-2, +2, 0 degrees, repeated) while the countdown runs; HideInfo()
// waits 0.6 s and pops it out (0.4 s, anticipating ease), then plays the reward burst.
// Everything runs on game time and dies with the widget's object.
//
// The burst is a particle effect of the playfield's kind (particles are drawn through the main
// camera, under the interface): Create makes it on an object of its own outside the canvas,
// and the burst is moved in front of the camera under the notice's screen centre as it plays.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {
class CanvasGroup;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

class AdBreakWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AdBreakWidget)

    // Scene references (the content rectangle defaults to the object's own).
    Platform::Ref<Platform::RectTransform> contentTransform;
    Platform::Ref<Platform::Text> rewardAmountText;
    Platform::Ref<Platform::ParticleSystem> rewardParticle;

    // Builds the default look under parent (hidden until ShowInfo), with its gold burst.
    static AdBreakWidget* Create(Platform::RectTransform& parent);
    // The burst's distance in front of the main camera.
    static constexpr float BurstDepth = 30.f;

    // Text "{amount} <sprite=0>" in plain decimal, then the pop-in.
    void ShowInfo(int rewardAmount);
    void HideInfo();
    bool IsAttentionRunning() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::CanvasGroup* Group();
    Platform::RectTransform* Content();
    void StartAttention();
    void KillAttention();
    void KillShowHide();
    void PlayRewardParticle();

    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    Platform::SequenceHandle _showHideSequence;
    Platform::SequenceHandle _attentionSequence;
    // The burst's own object when Create made it (destroyed with the widget).
    Platform::Ref<Platform::SceneObject> _ownedParticleObject;
};
