/*
 * Turns a state value into the alpha and input flags of a canvas group. Attach wires the component
 * to an existing button, and Initialize then binds the tap and applies the hidden look through
 * SetState, the one place where looks change.
 */
#include "core/ui/panels/NoAdsButton.h"

#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

using namespace Platform;

void NoAdsButton::Initialize() {
    if (!_tapBound)
        if (Button* tap = button.Get()) {
            tap->OnClick.Subscribe(this, [this] { OnClick.Raise(); });
            _tapBound = true;
        }
    // CurrentState starts as None, so the first call does apply the hidden look.
    SetState(State::Hidden);
    IsInitialized = true;
}

void NoAdsButton::SetState(State state) {
    if (state == CurrentState) return;
    CanvasGroup* group = canvasGroup.Get();
    auto apply = [&](float alpha, bool interactable, bool blocks) {
        // Counted even when there is no group to change.
        ++_appliedLooks;
        if (group == nullptr) return;
        group->Alpha = alpha;
        group->Interactable = interactable;
        group->BlocksRaycasts = blocks;
    };
    switch (state) {
    case State::Available: apply(1.f, true, true); break;
    // Blocking stays on so that taps do not fall through to what lies beneath.
    case State::Waiting: apply(1.f, false, true); break;
    case State::Hidden: apply(0.f, false, false); break;
    default: break;
    }
    CurrentState = state;
}

NoAdsButton* NoAdsButton::Attach(Button& button) {
    SceneObject& object = button.Object();
    auto* noAds = object.AddComponent<NoAdsButton>();
    noAds->button = &button;
    CanvasGroup* group = object.GetComponent<CanvasGroup>();
    if (group == nullptr) group = object.AddComponent<CanvasGroup>();
    noAds->canvasGroup = group;
    return noAds;
}

void NoAdsButton::OnCloned(const CloneContext& context) {
    context.Remap(button);
    context.Remap(canvasGroup);
    // The tap subscription belongs to the source, so the clone has to bind its own button in
    // Initialize.
    _tapBound = false;
}

void NoAdsButton::OnDestroy() {
    if (Button* tap = button.Get()) tap->OnClick.Unsubscribe(this);
    _tapBound = false;
    OnClick.Clear();
}
