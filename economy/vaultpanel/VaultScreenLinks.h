#pragma once
// VaultScreenLinks: the gameplay screen's hooks with the vault added. Every hook runs the links
// it wraps first. The HUD button may show once the vault has become available (the stored
// flag); the screen listens to the vault panel's became-available event, after which the
// button's attention animation starts; a normal map's show tells the vault the map loaded.
#include "core/ui/panels/ForwardingScreenLinks.h"
#include "platform/scene/Ref.h"

class VaultPanel;
class VaultPanelButton;

class VaultScreenLinks : public ForwardingScreenLinks {
public:
    VaultScreenLinks(GameplayScreenLinks* inner, VaultPanel* panel, VaultPanelButton* button);

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, VaultPanel* panel, VaultPanelButton* button);

    bool CanShowVaultButton() override;
    Platform::Event<>* VaultBecameVisibleEvent() override;
    void StartVaultButtonAttention() override;
    void PrepareNormalLevel() override;

private:
    Platform::Ref<VaultPanel> _panel;
    Platform::Ref<VaultPanelButton> _button;
};
