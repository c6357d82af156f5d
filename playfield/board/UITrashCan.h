#pragma once
// UITrashCan: the drop zone for throwing a dragged piece away. It fades in when a drag that may
// end in the trash starts, glows while the pointer is over it and hides when the pointer is
// released. The very first drop asks for confirmation in a popup ("Throw this piece away?");
// the question is asked once per installation whatever the answer, later drops are accepted
// at once.
//
// The popup is modal: it lies outside the trash can's own group (which fades out at the
// release), covers the screen with a blocker, and while it is open the drag layer starts no
// new drag. Each pending decision runs exactly once, with the answer given.
#include <functional>
#include <vector>

#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class UITrashCan : public Platform::Component, public Platform::IPointerEnterHandler, public Platform::IPointerExitHandler {
public:
    PLATFORM_CLONEABLE(UITrashCan)

    static constexpr const char* ConfirmationText = "Throw this piece away?";

    // Scene values.
    float fadeEndValue = 0.65f;
    float fadeDuration = 0.45f;
    Platform::Ease fadeEase = Platform::Ease::InOutSine;
    float revealDuration = 0.2f;

    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Button> confirmButton;
    Platform::Ref<Platform::Button> cancelButton;
    Platform::Ref<Platform::SceneObject> confirmationPopup;
    Platform::Ref<Platform::Image> glowingBackgroundImage;
    Platform::Ref<Platform::Text> confirmationLabel;

    bool IsActive = false;
    bool IsInitialized = false;

    UITrashCan() = default;
    UITrashCan(const UITrashCan& other);

    // The trash can under parent (a round button-like zone near the lower edge, hidden) and
    // its confirmation popup under popupParent (a full-screen blocker with a panel, the
    // question and the confirm and cancel buttons; hidden). popupParent should be the screen
    // root, not a group that fades with the trash can or the drag layer.
    static UITrashCan* Create(Platform::RectTransform& parent, Platform::RectTransform& popupParent);

    // The popup is hidden on creation.
    void OnCreate() override;
    // Connects the buttons, Prepare, IsInitialized.
    void Initialize();
    // Builds the reveal and glow tweens (paused, kept after completion).
    void Prepare();
    // Restarts the reveal from its beginning.
    void SetActiveStateTrueWithTween();
    // Ignored before the first-play tutorial is completed; else IsActive, alpha, input.
    void SetActiveStateImmediate(bool active);
    // Never answered: shows the popup and keeps the decision until the answer; answered:
    // calls the decision with true at once.
    void TryDisplayConfirmationPopup(std::function<void(bool)> decision);
    bool IsConfirmationPopupOpen() const;
    size_t PendingDecisionCount() const { return _pendingDecisions.size(); }

    // The buttons' handlers: every pending decision runs once with the answer, the question
    // is marked as answered and the popup hides.
    void ConfirmButton_OnClick();
    void CancelButton_OnClick();

    // The glow restarts when the pointer enters and pauses (alpha 0) when it leaves.
    void OnPointerEnter(Platform::PointerEventData& eventData) override;
    void OnPointerExit(Platform::PointerEventData& eventData) override;
    // After every frame's updates: a released pointer pauses the reveal and hides the trash can.
    void OnLateFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

    Platform::TweenHandle RevealTween() const { return _revealTweener; }
    Platform::TweenHandle GlowTween() const { return _glowingBackgroundAlphaDimmer; }

private:
    void Decide(bool confirmed);
    void SetGlowAlpha(float alpha);

    std::vector<std::function<void(bool)>> _pendingDecisions;
    Platform::TweenHandle _glowingBackgroundAlphaDimmer;
    Platform::TweenHandle _revealTweener;
    bool _buttonsConnected = false;
};
