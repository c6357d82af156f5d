#pragma once
// NoThanksButton: the decline button of a popup offer. It fades in late so a hasty tap does not
// throw the offer away: after fadeInDelay seconds of game time its group fades in linearly
// over fadeInDuration and only then takes taps. A duration of 0 (or below the smallest
// positive float) shows it at once after the delay.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
} // namespace Platform

class NoThanksButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NoThanksButton)

    NoThanksButton() = default;
    NoThanksButton(const NoThanksButton& other);

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> parentCanvasGroup;
    bool playFadeInOnEnable = false;
    float fadeInDelay = 1.f;
    float fadeInDuration = 1.f;

    // The button on the same object (looked up at first use and kept).
    Platform::Button* Button();
    bool IsFadeInAnimationActive() const { return isFadeInAnimationActive; }
    float FadeInAnimationStartTime() const { return fadeInAnimationStartTime; }

    // Alpha 0, not interactable; the fade runs from now.
    void PlayFadeIn();
    // The fade's alpha at t = (now - start - delay) / duration, limited to 0 .. 1 (a duration
    // of 0 or less: 0 before the delay, 1 from it on).
    static float FadeAlpha(float elapsed, float delay, float duration);

    // The decline button of a popup: text under a plain pill, centred, with its own group.
    static NoThanksButton* Create(Platform::RectTransform& parent, const char* label = "No Thanks");

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void SetGroup(float alpha, bool interactable);

    Platform::Ref<Platform::Button> _button;
    bool isFadeInAnimationActive = false;
    float fadeInAnimationStartTime = 0.f;
};
