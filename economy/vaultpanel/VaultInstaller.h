#pragma once
// VaultInstaller: puts the vault into a built gameplay screen: the vault panel (with its detail
// popup) over the shared HUD, under the settings popup; the HUD button at the top left of the
// playfield, under the level; the panel as the UI manager's top-level vault panel and the
// gameplay screen's; and the vault's hooks into the screen's links. Install it before the
// first-play tutorial, like the other screens of the gameplay screen.
#include <functional>

class GameplayPanel;
class VaultItemPopup;
class VaultManager;
class VaultPanel;
class VaultPanelButton;

class VaultInstaller {
public:
    struct Installed {
        VaultPanel* Panel = nullptr;
        VaultItemPopup* Popup = nullptr;
        VaultPanelButton* Button = nullptr;
    };
    // vault: the scene's vault manager (made when the game starts after loading).
    static Installed Install(GameplayPanel& gameplay, std::function<VaultManager*()> vault);
};
