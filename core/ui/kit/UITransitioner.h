#pragma once
// UITransitioner: a full-screen fade through a canvas group, used to switch stages. Showing
// makes the overlay block and catch the pointer at once and fades it in at TransitionSpeed
// (alpha per second of game time) after an optional delay; hiding fades it out and lets the
// pointer through once done. OnTransitionComplete(shown) tells when a fade has finished.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"

class UITransitioner : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITransitioner)

    // The group faded (the object's own when not set).
    Platform::Ref<Platform::CanvasGroup> CanvasGroup;
    // Alpha per second; 0, negative or not a number completes a fade at once.
    float TransitionSpeed = 1.f;
    Platform::Event<bool> OnTransitionComplete;

    void StartShow(float delay = 0.f, bool instant = false);
    void StartHide(float delay = 0.f, bool instant = false);
    bool IsTransitionActive() const { return _active; }
    // The visibility the current (or last) fade goes to.
    bool TargetVisible() const { return _targetVisible; }

    void OnCreate() override;
    void OnLateFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void Start(bool visible, float delay, bool instant);
    void Complete();
    Platform::CanvasGroup* Group();

    bool _active = false;
    bool _targetVisible = false;
    float _startTime = 0.f;
};
