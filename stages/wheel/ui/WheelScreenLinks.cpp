/*
 * Adds the wheel HUD and the wheel tutorial to a chain of screen hooks. The hooks that act call
 * the wrapped links first and the wheel panel second. The two that return a value ask the wheel
 * object first and use the wrapped links when it is gone. InitializePanels has to run before the
 * overlay, money and unload hooks have an effect on the HUD, because those three check
 * IsInitialized.
 */
#include "stages/wheel/ui/WheelScreenLinks.h"

#include <memory>

#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/ui/WheelSystemUIPanel.h"
#include "stages/wheel/ui/WheelTutorialControllerPanel.h"

using Kaltro::Tallix::WheelSystem::WheelSystemManager;
using Kaltro::Tallix::WheelSystem::WheelTutorialControllerPanel;

WheelScreenLinks::WheelScreenLinks(GameplayScreenLinks* inner, WheelSystemUIPanel* hud,
                                   WheelTutorialControllerPanel* tutorial, WheelSystemManager* manager)
    : ForwardingScreenLinks(inner), _hud(hud), _tutorial(tutorial), _manager(manager) {}

GameplayScreenLinks* WheelScreenLinks::Install(GameplayScreenLinks* inner, WheelSystemUIPanel* hud, WheelTutorialControllerPanel* tutorial,
                                               WheelSystemManager* manager) {
    // The static owns the one installed object. Assigning the next one destroys the last, so a
    // pointer from an earlier call must no longer be used, and callers must not delete what they
    // get.
    static std::unique_ptr<WheelScreenLinks> installed;
    installed = std::make_unique<WheelScreenLinks>(inner, hud, tutorial, manager);
    return installed.get();
}

void WheelScreenLinks::InitializePanels(GameplayController& controller) {
    ForwardingScreenLinks::InitializePanels(controller);
    WheelSystemUIPanel* hud = _hud.Get();
    if (hud == nullptr) return;
    hud->Initialize(_manager.Get());
    // Initialize leaves visibility alone, so the hidden state is set here.
    hud->SetActiveState(false);
}

void WheelScreenLinks::SetWheelOverlayActive(bool active) {
    ForwardingScreenLinks::SetWheelOverlayActive(active);
    WheelSystemUIPanel* hud = _hud.Get();
    if (hud == nullptr || !hud->IsInitialized) return;
    const WheelSystemManager* manager = _manager.Get();
    // A request to show while the wheel system is off, or without a manager, hides the HUD
    // instead.
    const bool show = active && manager != nullptr && manager->IsWheelSystemEnabled();
    hud->SetActiveState(show);
    if (show) hud->OnShown();
}

void WheelScreenLinks::MainPlayerCurrencyUpdated(int total) {
    ForwardingScreenLinks::MainPlayerCurrencyUpdated(total);
    if (WheelSystemUIPanel* hud = _hud.Get(); hud != nullptr && hud->IsInitialized) hud->MainPlayerCurrencyUpdated(total);
}

void WheelScreenLinks::UnloadLevel() {
    ForwardingScreenLinks::UnloadLevel();
    if (WheelSystemUIPanel* hud = _hud.Get(); hud != nullptr && hud->IsInitialized) hud->UnloadLevel();
}

bool WheelScreenLinks::IsWheelSystemEnabled() {
    if (const WheelSystemManager* manager = _manager.Get()) return manager->IsWheelSystemEnabled();
    return ForwardingScreenLinks::IsWheelSystemEnabled();
}

void WheelScreenLinks::InitializeWheelTutorial(GameManager* gameManager) {
    ForwardingScreenLinks::InitializeWheelTutorial(gameManager);
    if (WheelTutorialControllerPanel* tutorial = _tutorial.Get()) tutorial->Initialize(gameManager);
}

Platform::Event<>* WheelScreenLinks::WheelTutorialCompletedEvent() {
    // The event is a member of the panel, so the pointer is good only while the panel lives.
    if (WheelTutorialControllerPanel* tutorial = _tutorial.Get()) return &tutorial->OnTutorialCompleted;
    return ForwardingScreenLinks::WheelTutorialCompletedEvent();
}

void WheelScreenLinks::ShowWheelTutorial() {
    ForwardingScreenLinks::ShowWheelTutorial();
    if (WheelTutorialControllerPanel* tutorial = _tutorial.Get()) tutorial->ShowTutorial();
}

void WheelScreenLinks::SetIsWheelTutorialActive(bool active) {
    ForwardingScreenLinks::SetIsWheelTutorialActive(active);
    if (WheelSystemUIPanel* hud = _hud.Get()) hud->SetIsWheelTutorialActive(active);
}
