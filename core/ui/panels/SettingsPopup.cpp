/*
 * Connects four optional widgets to the game's settings in both directions. OnInitialize
 * subscribes the handlers that write a change to the game manager, OnShowPanel reads the stored
 * values back into the toggles, and OnDestroy removes the subscriptions. A missing widget is
 * skipped in all three.
 */
#include "core/ui/panels/SettingsPopup.h"

#include "core/game/GameManager.h"
#include "marketing/MarketingManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

void SettingsPopup::OnInitialize() {
    if (Platform::Button* close = closeButton.Get()) close->OnClick.Subscribe(this, [this] { HidePanel(); });
    if (Platform::Button* privacy = privacyPolicyButton.Get())
        privacy->OnClick.Subscribe(this, [] { KaltroGames::Marketing::MarketingManager::OpenPrivacyPolicy(); });
    if (Platform::Toggle* sound = soundToggle.Get())
        sound->OnValueChanged.Subscribe(this, [this](bool on) {
            // The manager is looked up when the toggle changes, not when the handler is bound;
            // without one the change is not stored.
            if (::GameManager* manager = GameManager()) manager->SetIsSoundEnabled(on);
        });
    if (Platform::Toggle* vibration = vibrationToggle.Get())
        vibration->OnValueChanged.Subscribe(this, [this](bool on) {
            if (::GameManager* manager = GameManager()) manager->SetIsVibrationEnabled(on);
        });
}

// Reads the switches at each show, so a change made elsewhere since the last one appears in the
// toggles.
void SettingsPopup::OnShowPanel() {
    UIPanel::OnShowPanel();
    // Setting a toggle raises its handler, which writes the same value back (no change).
    if (Platform::Toggle* sound = soundToggle.Get()) sound->SetIsOn(::GameManager::IsSoundEnabled());
    if (Platform::Toggle* vibration = vibrationToggle.Get()) vibration->SetIsOn(::GameManager::IsVibrationEnabled());
}

// The handlers for closing and for both toggles capture this panel, so they must not outlive it.
void SettingsPopup::OnDestroy() {
    if (Platform::Button* close = closeButton.Get()) close->OnClick.Unsubscribe(this);
    if (Platform::Button* privacy = privacyPolicyButton.Get()) privacy->OnClick.Unsubscribe(this);
    if (Platform::Toggle* sound = soundToggle.Get()) sound->OnValueChanged.Unsubscribe(this);
    if (Platform::Toggle* vibration = vibrationToggle.Get()) vibration->OnValueChanged.Unsubscribe(this);
}
