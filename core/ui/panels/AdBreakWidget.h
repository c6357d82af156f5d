#pragma once
// AdBreakWidget: announces an interstitial break. ShowInfo(reward) pops it in (alpha and
// scale to 1 over 0.4 s with an overshooting ease) with the money the break pays, then it
// wobbles for attention (-2, +2, 0 degrees, repeated) while the countdown runs; HideInfo()
// waits 0.6 s and pops it out (0.4 s, anticipating ease), then plays the reward burst.
// Everything runs on game time and dies with the widget's object.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {
class CanvasGroup;
class ParticleSystem;
class RectTransform;
class Text;
} // namespace Platform

class AdBreakWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AdBreakWidget)

    // Scene references (the content rectangle defaults to the object's own).
    Platform::Ref<Platform::RectTransform> contentTransform;
    Platform::Ref<Platform::Text> rewardAmountText;
    Platform::Ref<Platform::ParticleSystem> rewardParticle;

    // Builds the default look under parent (hidden until ShowInfo).
    static AdBreakWidget* Create(Platform::RectTransform& parent);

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

    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    Platform::SequenceHandle _showHideSequence;
    Platform::SequenceHandle _attentionSequence;
};
