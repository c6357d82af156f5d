/*
 * Adds the mine event's button, popup and in-stage screen to a chain of gameplay screen hooks.
 * InitializePanels does the wiring: it finds the mine event, hands it to the button and screen,
 * and makes the subscriptions that the destructor or a later InitializePanels removes. The scene
 * objects are held as Refs and looked up again at the moment of use, so an absent one only drops
 * its own share of the work. The two query hooks answer from the mine side and fall back to the
 * wrapped links only when the mine object is absent.
 */
#include "stages/mine/ui/MineScreenLinks.h"

#include <memory>

#include "core/game/GameManager.h"
#include "core/game/GameplayLinks.h"
#include "core/gameplay/GameplayController.h"
#include "core/ui/panels/GameplayPanel.h"
#include "platform/scene/SceneObject.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/ui/MineLiveEventButton.h"
#include "stages/mine/ui/MineLiveEventPopup.h"
#include "stages/mine/ui/MineLiveEventUIPanel.h"
#include "core/ui/hud/FadingNotificationWidget.h"

MineScreenLinks::MineScreenLinks(GameplayScreenLinks* inner, GameplayPanel* gameplay, MineLiveEventButton* button,
                                 MineLiveEventPopup* popup, MineLiveEventUIPanel* stageScreen)
    : ForwardingScreenLinks(inner), _gameplay(gameplay), _button(button), _popup(popup), _stageScreen(stageScreen) {}

MineScreenLinks::~MineScreenLinks() { Unsubscribe(); }

GameplayScreenLinks* MineScreenLinks::Install(GameplayScreenLinks* inner, GameplayPanel* gameplay,
                                              MineLiveEventButton* button, MineLiveEventPopup* popup,
                                              MineLiveEventUIPanel* stageScreen) {
    // This static pointer owns the links, so the object returned by an earlier call is destroyed
    // by the assignment below and its pointer must not be kept.
    static std::unique_ptr<MineScreenLinks> installed;
    installed = std::make_unique<MineScreenLinks>(inner, gameplay, button, popup, stageScreen);
    return installed.get();
}

// Both handlers capture this, so they must be removed before the object dies. Clearing _mine also
// sends IsMineEventEnabled back to the wrapped links.
void MineScreenLinks::Unsubscribe() {
    if (MineLiveEventManager* mine = _mine.Get()) mine->OnLiveEventFinished.Unsubscribe(this);
    if (MineLiveEventPopup* popup = _popup.Get()) popup->OnEnterExitButtonClick.Unsubscribe(this);
    _mine = nullptr;
}

void MineScreenLinks::InitializePanels(GameplayController& controller) {
    ForwardingScreenLinks::InitializePanels(controller);
    // Must come before _mine is overwritten, because the old event is reached through it; without
    // it a second initialisation would leave the earlier handlers subscribed.
    Unsubscribe();
    // The cast gives null when the controller has no mine event of this type; the button and
    // screen are then still initialised, with null.
    auto* mine = dynamic_cast<MineLiveEventManager*>(GameplayLinks::MineEvent(controller));
    _mine = mine;
    if (MineLiveEventButton* button = _button.Get()) button->Initialize(GameManager::Instance, mine);
    if (MineLiveEventUIPanel* screen = _stageScreen.Get()) {
        if (mine != nullptr) mine->boardPanel = screen->boardPanel;
        screen->Initialize(mine);
        screen->SetActiveState(false);
        screen->Object().SetActive(false);
    }
    if (MineLiveEventPopup* popup = _popup.Get())
        popup->OnEnterExitButtonClick.Subscribe(this, [this] {
            if (GameplayPanel* gameplay = _gameplay.Get()) gameplay->StartMineStageTransition();
        });
    // The finish hides the popup (the gameplay screen takes the player out of the mine).
    if (mine != nullptr)
        mine->OnLiveEventFinished.Subscribe(this, [this] {
            if (MineLiveEventPopup* popup = _popup.Get(); popup != nullptr && popup->IsShown()) popup->HidePanel();
        });
}

void MineScreenLinks::PrepareDelayedNormalLevel() {
    ForwardingScreenLinks::PrepareDelayedNormalLevel();
    // Skips a button that has not been initialised yet, as this hook may run before
    // InitializePanels.
    if (MineLiveEventButton* button = _button.Get(); button != nullptr && button->IsInitialized())
        button->InitializeState();
}

void MineScreenLinks::SetMineOverlayActive(bool active) {
    ForwardingScreenLinks::SetMineOverlayActive(active);
    MineLiveEventUIPanel* screen = _stageScreen.Get();
    if (screen == nullptr || !screen->IsInitialized()) return;
    if (active) {
        // Entering wakes the object first, then sets its state and shows it; leaving clears the
        // state while the object is still awake.
        screen->Object().SetActive(true);
        screen->SetActiveState(true);
        screen->OnShown();
    } else {
        screen->SetActiveState(false);
        screen->Object().SetActive(false);
    }
}

void MineScreenLinks::CollectOverlayNotifications() {
    ForwardingScreenLinks::CollectOverlayNotifications();
    if (MineLiveEventUIPanel* screen = _stageScreen.Get())
        if (FadingNotificationWidget* fading = screen->fadingNotificationWidget.Get())
            fading->CollectAllAliveFadingNotificationItem();
}

bool MineScreenLinks::IsMineEventEnabled() {
    if (const MineLiveEventManager* mine = _mine.Get()) return mine->IsLiveEventEnabled();
    return ForwardingScreenLinks::IsMineEventEnabled();
}

Platform::Event<>* MineScreenLinks::MinePopupRequestedEvent() {
    // The returned event is a member of the button, so the pointer is valid only while that button
    // lives.
    if (MineLiveEventButton* button = _button.Get()) return &button->OnRequestMineLiveEventPopup;
    return ForwardingScreenLinks::MinePopupRequestedEvent();
}
