/*
 * Offers one way out of a lost bonus level, chosen by a config flag at each show. OnStart binds
 * both buttons once, OnShowPanel picks the visible one, and the click handlers pass the choice to
 * the game manager.
 */
#include "core/ui/panels/FinishFailPanel.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "platform/ui/Button.h"

void FinishFailPanel::OnStart() {
    // Buttons bound once the scene has set them (before the first frame).
    if (_subscribed) return;
    // The flag keeps a repeated start from binding the handlers again.
    _subscribed = true;
    if (Platform::Button* retry = retryButton.Get()) retry->OnClick.Subscribe(this, &FinishFailPanel::RetryButton_OnClick);
    if (Platform::Button* next = continueButton.Get())
        next->OnClick.Subscribe(this, &FinishFailPanel::ContinueButton_OnClick);
}

void FinishFailPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    const GameConfigs* configs = GameConfigs::Instance;
    // Without configs retry is false, so the player still gets the continue button.
    const bool retry = configs != nullptr && configs->EnableRetryForBonusLevelFailure;
    if (Platform::Button* button = retryButton.Get()) button->Object().SetActive(retry);
    if (Platform::Button* button = continueButton.Get()) button->Object().SetActive(!retry);
}

void FinishFailPanel::OnHidePanel() { UIPanel::OnHidePanel(); }

void FinishFailPanel::RetryButton_OnClick() {
    // A click that arrives while the panel is not shown must not restart the map.
    if (!IsShown()) return;
    if (::GameManager* manager = GameManager()) manager->RetryGameplay();
}

void FinishFailPanel::ContinueButton_OnClick() {
    if (!IsShown()) return;
    if (::GameManager* manager = GameManager()) manager->FullyFinishGameplay(false);
}

void FinishFailPanel::OnDestroy() {
    // The buttons may outlive the panel, so its handlers are removed under the same key, this.
    if (Platform::Button* retry = retryButton.Get()) retry->OnClick.Unsubscribe(this);
    if (Platform::Button* next = continueButton.Get()) next->OnClick.Unsubscribe(this);
}
