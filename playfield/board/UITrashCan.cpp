/*
 * Builds and runs a drop zone that fades in, glows under the pointer and hides at the release,
 * together with the popup that settles a first drop. Create assembles both object trees;
 * Initialize then connects the popup's buttons and builds two paused tweens, one for the group's
 * alpha and one for the glow's. SetActiveStateTrueWithTween starts a showing and OnLateFrame ends
 * it. TryDisplayConfirmationPopup either answers a drop at once or queues its callback for Decide,
 * which both buttons lead to.
 */
#include "playfield/board/UITrashCan.h"

#include <utility>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "playfield/board/BoardServices.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Sprites.h"

using Platform::Ref;

namespace {
// Sorted above the rest of the screen, so the question is in front and takes every press.
constexpr int PopupSortOrder = 500;
} // namespace

// Copies the settings and references only. Tweens, waiting decisions, IsActive, IsInitialized and
// _buttonsConnected keep their defaults, so a clone needs its own Initialize before its buttons
// respond.
UITrashCan::UITrashCan(const UITrashCan& other)
    : Platform::Component(other), fadeEndValue(other.fadeEndValue), fadeDuration(other.fadeDuration),
      fadeEase(other.fadeEase), revealDuration(other.revealDuration), canvasGroup(other.canvasGroup),
      confirmButton(other.confirmButton), cancelButton(other.cancelButton),
      confirmationPopup(other.confirmationPopup), glowingBackgroundImage(other.glowingBackgroundImage),
      confirmationLabel(other.confirmationLabel) {}

// After the copy the references still name the source's objects; remapping turns them to the
// clone's counterparts, otherwise the clone would fade and glow the original.
void UITrashCan::OnCloned(const Platform::CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(confirmButton);
    context.Remap(cancelButton);
    context.Remap(confirmationPopup);
    context.Remap(glowingBackgroundImage);
    context.Remap(confirmationLabel);
}

UITrashCan* UITrashCan::Create(Platform::RectTransform& parent, Platform::RectTransform& popupParent) {
    using namespace Platform;
    RectTransform& rect = UiTheme::MakeRect(parent, "TrashCan");
    UiTheme::AnchorAt(rect, {0.5f, 0.f}, {220.f, 220.f}, {0.f, UiTheme::Margin * 2.f});
    auto* can = rect.Object().AddComponent<UITrashCan>();
    auto* group = rect.Object().AddComponent<CanvasGroup>();
    // Alpha 0 hides the zone, and the two input flags keep the invisible can from catching presses
    // meant for what lies behind it.
    group->Alpha = 0.f;
    group->BlocksRaycasts = false;
    group->Interactable = false;
    can->canvasGroup = Ref<CanvasGroup>(group);

    // The glow behind, then the can itself, which is what the pointer finds.
    Image* glow = UiTheme::MakePanel(rect, "Glow", UiTheme::Gold, 0.f);
    glow->SetSprite(Sprites::Circle(128));
    UiTheme::Stretch(glow->GetRectTransform(), -28.f);
    glow->RaycastTarget = false;
    glow->SetColor(glow->GetColor().WithAlpha(0.f));
    can->glowingBackgroundImage = Ref<Image>(glow);
    Image* body = rect.Object().AddComponent<Image>();
    body->SetSprite(Sprites::Circle(128));
    body->SetColor(UiTheme::ButtonDanger);
    body->RaycastTarget = true;
    UiTheme::MakeLabel(rect, "Label", "Trash", UiTheme::FontSmall, UiTheme::TextLight);

    // The popup: its own sorted canvas over the whole screen, a dimming blocker, the panel.
    RectTransform& popup = UiTheme::MakeRect(popupParent, "TrashConfirmationPopup");
    UiTheme::Stretch(popup);
    auto* popupCanvas = popup.Object().AddComponent<Canvas>();
    // Without its own sorting the popup would be drawn in the order of popupParent's children and
    // PopupSortOrder would have no effect.
    popupCanvas->OverrideSorting = true;
    popupCanvas->SortOrder = PopupSortOrder;
    Image* blocker = popup.Object().AddComponent<Image>();
    blocker->SetColor(UiTheme::Overlay);
    blocker->RaycastTarget = true;
    RectTransform& panelRect = UiTheme::MakeRect(popup, "Panel");
    UiTheme::AnchorCenter(panelRect, {860.f, 560.f});
    UiTheme::MakePanel(panelRect, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge);
    RectTransform& questionRect = UiTheme::MakeRect(panelRect, "Question");
    UiTheme::AnchorAt(questionRect, {0.5f, 1.f}, {760.f, 220.f}, {0.f, -UiTheme::Padding * 2.f});
    can->confirmationLabel =
        Ref<Text>(UiTheme::MakeLabel(questionRect, "Text", ConfirmationText, UiTheme::FontLarge, UiTheme::TextLight));
    GenericButton* cancel = UiTheme::MakeButton(panelRect, "CancelButton", "Keep", UiTheme::ButtonSecondary);
    UiTheme::AnchorAt(RectTransform::Of(cancel->Object()), {0.f, 0.f}, {360.f, 140.f},
                      {UiTheme::Margin * 1.5f, UiTheme::Margin * 1.5f});
    GenericButton* confirm = UiTheme::MakeButton(panelRect, "ConfirmButton", "Throw away", UiTheme::ButtonDanger);
    UiTheme::AnchorAt(RectTransform::Of(confirm->Object()), {1.f, 0.f}, {360.f, 140.f},
                      {-UiTheme::Margin * 1.5f, UiTheme::Margin * 1.5f});
    can->cancelButton = Ref<Button>(cancel);
    can->confirmButton = Ref<Button>(confirm);
    can->confirmationPopup = Ref<SceneObject>(&popup.Object());
    // Switched off only after the whole popup is built and referenced; TryDisplayConfirmationPopup
    // switches it on.
    popup.Object().SetActive(false);
    return can;
}

void UITrashCan::OnCreate() {
    if (auto* popup = confirmationPopup.Get()) popup->SetActive(false);
}

void UITrashCan::Initialize() {
    // Initialize may run again: the flag keeps a second call from subscribing the handlers twice,
    // while the tweens are rebuilt each time. The button references must be set before the first
    // call, because the flag is set even when one is empty.
    if (!_buttonsConnected) {
        if (auto* button = confirmButton.Get()) button->OnClick.Subscribe(this, &UITrashCan::ConfirmButton_OnClick);
        if (auto* button = cancelButton.Get()) button->OnClick.Subscribe(this, &UITrashCan::CancelButton_OnClick);
        _buttonsConnected = true;
    }
    Prepare();
    IsInitialized = true;
}

void UITrashCan::SetGlowAlpha(float alpha) {
    if (auto* glow = glowingBackgroundImage.Get()) glow->SetColor(glow->GetColor().WithAlpha(alpha));
}

// Replaces both tweens with fresh paused ones. The old ones are killed first, so two tweens never
// write the same alpha. The callbacks hold Refs and check them before use, because a tween may
// outlive the object it drives.
void UITrashCan::Prepare() {
    Ref<UITrashCan> self(this);
    _revealTweener.Kill();
    if (canvasGroup) {
        Ref<Platform::CanvasGroup> group = canvasGroup;
        // The fade always runs from 0, whatever the alpha was when it was built.
        _revealTweener = Platform::Tweens::To([] { return 0.f; },
                                              [group](float a) {
                                                  if (auto* g = group.Get()) g->Alpha = a;
                                              },
                                              1.f, revealDuration)
                             .SetEase(Platform::Ease::InCubic)
                             .SetAutoKill(false)
                             .SetLink(&Object())
                             .OnPlay([group] {
                                 if (auto* g = group.Get()) {
                                     g->BlocksRaycasts = true;
                                     g->Interactable = true;
                                 }
                             })
                             .Pause();
    }
    _glowingBackgroundAlphaDimmer.Kill();
    if (glowingBackgroundImage) {
        Ref<Platform::Image> glow = glowingBackgroundImage;
        // Used for both play and pause, so a glow starts dark and leaves no half-lit ring when it
        // stops at some point of its swing.
        auto zero = [self] {
            if (auto* can = self.Get()) can->SetGlowAlpha(0.f);
        };
        _glowingBackgroundAlphaDimmer = Platform::Tweens::To([] { return 0.f; },
                                                             [glow](float a) {
                                                                 if (auto* g = glow.Get())
                                                                     g->SetColor(g->GetColor().WithAlpha(a));
                                                             },
                                                             fadeEndValue, fadeDuration)
                                            .SetEase(fadeEase)
                                            .SetLoops(-1, Platform::LoopType::Yoyo)
                                            .SetAutoKill(false)
                                            .SetLink(&Object())
                                            .OnPlay(zero)
                                            .OnPause(zero)
                                            .Pause();
        SetGlowAlpha(0.f);
    }
}

void UITrashCan::SetActiveStateTrueWithTween() {
    // A tween that was never built or has been killed cannot restart, so it is built here; this
    // also makes the call work before Initialize.
    if (!_revealTweener.IsActive()) Prepare();
    IsActive = true;
    if (auto* group = canvasGroup.Get()) {
        // Clears what an earlier showing left behind before the fade's first step. Input is opened
        // at once, so a quick drop is caught while the can is still nearly transparent.
        group->Alpha = 0.f;
        group->BlocksRaycasts = true;
        group->Interactable = true;
    }
    _revealTweener.Restart();
}

void UITrashCan::SetActiveStateImmediate(bool active) {
    // Until the tutorial is completed the call changes nothing, neither IsActive nor the group.
    if (!BoardServices::Get().IsTutorialCompleted()) return;
    IsActive = active;
    if (auto* group = canvasGroup.Get()) {
        group->Alpha = active ? 1.f : 0.f;
        group->BlocksRaycasts = active;
        group->Interactable = active;
    }
    // The glow has its own tween, which would run on unseen in the hidden group. Showing the can
    // does not start it; that waits for OnPointerEnter.
    if (!active) {
        _glowingBackgroundAlphaDimmer.Pause();
        SetGlowAlpha(0.f);
    }
}

void UITrashCan::TryDisplayConfirmationPopup(std::function<void(bool)> decision) {
    // An empty callback could not be called later, so it is refused before it can open the popup.
    if (!decision) return;
    // The flag means the question has been answered before, with either button. From then on the
    // callback runs inside this call and nothing is queued.
    if (BoardServices::Get().IsTrashCanConfirmationPopupDisplayed()) {
        decision(true);
        return;
    }
    // Queued before the popup appears, so an answer finds it. More than one drop may wait; a
    // single press answers them together.
    _pendingDecisions.push_back(std::move(decision));
    if (auto* popup = confirmationPopup.Get()) popup->SetActive(true);
}

bool UITrashCan::IsConfirmationPopupOpen() const {
    const auto* popup = confirmationPopup.Get();
    return popup != nullptr && popup->ActiveSelf();
}

void UITrashCan::ConfirmButton_OnClick() { Decide(true); }
void UITrashCan::CancelButton_OnClick() { Decide(false); }

// Both answers mark the question as settled. If the first drop is answered with "Keep", its
// callback gets false, but the next drop gets true without a popup.
void UITrashCan::Decide(bool confirmed) {
    // Each waiting drop gets the answer once; the list is emptied before any runs, so a
    // decision that leads to another drop cannot run twice.
    std::vector<std::function<void(bool)>> decisions = std::move(_pendingDecisions);
    _pendingDecisions.clear();
    // Flag and popup are settled before the callbacks run: one that asks again is answered at
    // once, and one that checks IsConfirmationPopupOpen sees it closed.
    BoardServices::Get().SetIsTrashCanConfirmationPopupDisplayed(true);
    if (auto* popup = confirmationPopup.Get()) popup->SetActive(false);
    for (auto& decision : decisions) decision(confirmed);
}

// Restart rather than resume, so each entry begins the glow from its dark end.
void UITrashCan::OnPointerEnter(Platform::PointerEventData&) { _glowingBackgroundAlphaDimmer.Restart(); }

void UITrashCan::OnPointerExit(Platform::PointerEventData&) {
    _glowingBackgroundAlphaDimmer.Pause();
    SetGlowAlpha(0.f);
}

// Polls the pointer instead of waiting for an event, so a release anywhere ends the showing.
// Running after the updates lets code that handles the same release still see the can as active.
void UITrashCan::OnLateFrame() {
    if (!Platform::Input::GetPointerUp()) return;
    // Paused first, otherwise a fade still in progress would raise the alpha again after it has
    // been set to 0.
    _revealTweener.Pause();
    SetActiveStateImmediate(false);
}

// Ends what could still call into this object: both tweens and the button subscriptions. Decisions
// still waiting are dropped without being called.
void UITrashCan::OnDestroy() {
    _revealTweener.Kill();
    _glowingBackgroundAlphaDimmer.Kill();
    if (auto* button = confirmButton.Get()) button->OnClick.Unsubscribe(this);
    if (auto* button = cancelButton.Get()) button->OnClick.Unsubscribe(this);
    _pendingDecisions.clear();
}
