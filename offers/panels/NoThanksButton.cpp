/*
 * Runs a delayed fade on a canvas group and lets the decline button take taps once the fade is
 * complete. PlayFadeIn hides the group and notes the start time; OnFrame then asks FadeAlpha for
 * the alpha on each frame until it reaches 1 and the animation flag is cleared. A clone copies the
 * settings but not a fade in progress.
 */
#include "offers/panels/NoThanksButton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The cached button and the running fade are left out on purpose: the copy starts idle and looks
// up the button on its own object.
NoThanksButton::NoThanksButton(const NoThanksButton& other)
    : Platform::Component(other), parentCanvasGroup(other.parentCanvasGroup), playFadeInOnEnable(other.playFadeInOnEnable),
      fadeInDelay(other.fadeInDelay), fadeInDuration(other.fadeInDuration) {}

// The copied reference still names the source's group; without the remap a clone would fade the
// original.
void NoThanksButton::OnCloned(const Platform::CloneContext& context) { context.Remap(parentCanvasGroup); }

Platform::Button* NoThanksButton::Button() {
    if (_button.Get() == nullptr) _button = Platform::Ref<Platform::Button>(GetComponent<Platform::Button>());
    return _button.Get();
}

void NoThanksButton::SetGroup(float alpha, bool interactable) {
    if (Platform::CanvasGroup* group = parentCanvasGroup.Get()) {
        group->Alpha = alpha;
        group->Interactable = interactable;
    }
}

void NoThanksButton::OnCreate() {
    // numeric_limits<float>::min() is the smallest positive normal float, not a negative number,
    // so this hides the group for any usable duration.
    if (fadeInDuration > std::numeric_limits<float>::min()) SetGroup(0.f, false);
}

void NoThanksButton::OnEnable() {
    if (playFadeInOnEnable) PlayFadeIn();
}

void NoThanksButton::PlayFadeIn() {
    SetGroup(0.f, false);
    isFadeInAnimationActive = true;
    fadeInAnimationStartTime = Platform::Time::GameTime();
}

float NoThanksButton::FadeAlpha(float elapsed, float delay, float duration) {
    const float sinceDelay = elapsed - delay;
    // A duration of 0 (or too small to divide by) shows the button at once after its delay.
    if (!(duration > std::numeric_limits<float>::min())) return sinceDelay >= 0.f ? 1.f : 0.f;
    const float t = sinceDelay / duration;
    // Covers the delay, when t is negative; the negated test also turns NaN into 0. With a delay
    // of 1 and a duration of 2, elapsed 0.5 gives t = -0.25 and alpha 0, elapsed 2 gives 0.5, and
    // elapsed 4 gives 1.5, cut to 1.
    if (!(t > 0.f)) return 0.f;
    return std::min(t, 1.f);
}

void NoThanksButton::OnFrame() {
    if (!isFadeInAnimationActive) return;
    const float alpha = FadeAlpha(Platform::Time::GameTime() - fadeInAnimationStartTime, fadeInDelay, fadeInDuration);
    const bool done = alpha >= 1.f;
    // Taps are let through in the same frame that alpha reaches 1, not during the fade.
    SetGroup(alpha, done);
    if (done) isFadeInAnimationActive = false;
}

NoThanksButton* NoThanksButton::Create(Platform::RectTransform& parent, const char* label) {
    GenericButton* button = UiTheme::MakeButton(parent, "NoThanksButton", label, UiTheme::PanelLight, UiTheme::FontBody);
    if (Platform::Text* text = UiTheme::ButtonLabel(*button)) text->SetColor(UiTheme::TextMuted);
    auto* group = button->Object().AddComponent<Platform::CanvasGroup>();
    auto* decline = button->Object().AddComponent<NoThanksButton>();
    decline->parentCanvasGroup = group;
    // SetGroup does nothing while no group is assigned, so the hidden state is applied here, after
    // the assignment.
    decline->SetGroup(0.f, false);
    decline->playFadeInOnEnable = true;
    decline->_button = Platform::Ref<Platform::Button>(button);
    return decline;
}
