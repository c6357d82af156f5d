/*
 * Fades a canvas group between alpha 0 and 1. StartShow and StartHide both go through Start, which
 * records the target and the earliest start time; OnLateFrame then steps the alpha, and Complete
 * sets the exact end state and raises the event.
 */
#include "core/ui/kit/UITransitioner.h"

#include "platform/scene/CloneContext.h"
#include "platform/time/Time.h"

using namespace Platform;

// Looked up on first use and again whenever the reference is empty; the result may still be null,
// so callers check it.
Platform::CanvasGroup* UITransitioner::Group() {
    if (!CanvasGroup) CanvasGroup = Ref<Platform::CanvasGroup>(GetComponent<Platform::CanvasGroup>());
    return CanvasGroup.Get();
}

void UITransitioner::OnCreate() {
    if (Platform::CanvasGroup* group = Group()) {
        group->Alpha = 0.f;
        group->Interactable = false;
        group->BlocksRaycasts = false;
    }
}

void UITransitioner::StartShow(float delay, bool instant) { Start(true, delay, instant); }

void UITransitioner::StartHide(float delay, bool instant) { Start(false, delay, instant); }

// The alpha is left as it is, so a call during a fade turns it round from where it stands, and the
// interrupted fade raises no event.
void UITransitioner::Start(bool visible, float delay, bool instant) {
    _active = true;
    _targetVisible = visible;
    // A shown overlay catches the pointer from the first moment; a hiding one until done.
    if (visible)
        if (Platform::CanvasGroup* group = Group()) {
            group->Interactable = true;
            group->BlocksRaycasts = true;
        }
    _startTime = Time::GameTime() + (delay > 0.f ? delay : 0.f);
    // A speed that never gets anywhere would leave the screen locked: finish at once.
    if (instant || !(TransitionSpeed > 0.f)) Complete();
}

void UITransitioner::OnLateFrame() {
    if (!_active || Time::GameTime() < _startTime) return;
    Platform::CanvasGroup* group = Group();
    // With no group to fade, the transition still completes, so listeners get their event.
    if (group == nullptr) {
        Complete();
        return;
    }
    // At speed 2 and 0.02 s a frame the step is 0.04, so a full fade takes about 25 frames.
    const float step = TransitionSpeed * Time::Delta();
    const float alpha = group->Alpha + (_targetVisible ? step : -step);
    if (alpha >= 1.f || alpha <= 0.f) {
        Complete();
        return;
    }
    group->Alpha = alpha;
}

void UITransitioner::Complete() {
    _active = false;
    if (Platform::CanvasGroup* group = Group()) {
        group->Alpha = _targetVisible ? 1.f : 0.f;
        group->Interactable = _targetVisible;
        group->BlocksRaycasts = _targetVisible;
    }
    // Raised last, after _active is cleared, so a listener can start the next fade from here
    // without it being overwritten.
    OnTransitionComplete.Raise(_targetVisible);
}

void UITransitioner::OnCloned(const CloneContext& context) { context.Remap(CanvasGroup); }
