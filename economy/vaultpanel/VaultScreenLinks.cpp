/*
 * Wraps the gameplay screen's links and adds the vault to four hooks, looking the panel and the
 * button up at each call so that a hook does without them once they are gone.
 */
#include "economy/vaultpanel/VaultScreenLinks.h"

#include <memory>

#include "economy/vaultpanel/VaultPanel.h"
#include "economy/vaultpanel/VaultPanelButton.h"

VaultScreenLinks::VaultScreenLinks(GameplayScreenLinks* inner, VaultPanel* panel, VaultPanelButton* button)
    : ForwardingScreenLinks(inner), _panel(panel), _button(button) {}

GameplayScreenLinks* VaultScreenLinks::Install(GameplayScreenLinks* inner, VaultPanel* panel, VaultPanelButton* button) {
    static std::unique_ptr<VaultScreenLinks> installed;
    // The new links are built before the assignment destroys the old ones, so inner must not be
    // the object an earlier call returned, and pointers from that call end here.
    installed = std::make_unique<VaultScreenLinks>(inner, panel, button);
    return installed.get();
}

bool VaultScreenLinks::CanShowVaultButton() {
    return _panel.Get() != nullptr && VaultPanel::CanShowVaultPanel();
}

Platform::Event<>* VaultScreenLinks::VaultBecameVisibleEvent() {
    VaultPanel* panel = _panel.Get();
    return panel != nullptr ? &panel->OnVaultPanelBecameVisible : ForwardingScreenLinks::VaultBecameVisibleEvent();
}

void VaultScreenLinks::StartVaultButtonAttention() {
    ForwardingScreenLinks::StartVaultButtonAttention();
    if (VaultPanelButton* button = _button.Get()) button->StartAttentionSequence();
}

void VaultScreenLinks::PrepareNormalLevel() {
    ForwardingScreenLinks::PrepareNormalLevel();
    if (VaultPanel* panel = _panel.Get()) panel->LevelLoaded();
}
