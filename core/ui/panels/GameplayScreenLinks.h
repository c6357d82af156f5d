#pragma once
// GameplayScreenLinks: the screens of the gameplay panel that come with later features of the
// game (upgrade list, shop, vault, next-map tasks, side panel of boosts, popup offers, wheel
// and mine overlays with their tutorial, popup and button, storage, first-play tutorial), as
// the gameplay panel drives them. Every operation does nothing here and every question gets
// the neutral answer, which is what the game has while those screens are not built; a
// screen that exists overrides its operations. The panel calls them at the points of its
// own life cycle named below.
#include <string_view>

#include "platform/events/Event.h"

class GameManager;
class GameplayController;
class UpgradesController;
namespace KaltroGames::Marketing::InAppPurchase {
class IAPProduct;
}

class GameplayScreenLinks {
public:
    virtual ~GameplayScreenLinks() = default;

    // --- Initialise hook.
    virtual void InitializeUpgradesPanel(UpgradesController* upgrades) {}
    // Shop panel, vault panel, task popup, mine popup and button, next-map task button,
    // wheel and mine overlays, storage panel: initialised (and hidden where they are panels).
    virtual void InitializePanels(GameplayController& controller) {}
    // --- Delayed initialisation (one frame after the initialise hook).
    virtual void InitializeSidePanelAndOffers(GameplayController& controller) {}

    // --- Money total changed (upgrade list, wheel overlay).
    virtual void MainPlayerCurrencyUpdated(int total) {}

    // --- Show hook and delayed show.
    // Normal map: upgrade items refreshed, storage and vault told the map loaded, task popup prepared.
    virtual void PrepareNormalLevel() {}
    // Delayed show, normal map: next-map task button and side panel prepared.
    virtual void PrepareDelayedNormalLevel() {}
    virtual void SetSidePanelActive(bool active) {}
    // The first-play tutorial: initialised at every delayed show, shown when not completed.
    virtual void InitializeTutorial(GameManager* gameManager) {}
    virtual void ShowTutorial() {}
    // The wheel tutorial: initialised at every delayed show; its completion event (none:
    // nothing to subscribe) ends the wheel overlay's tutorial mode.
    virtual void InitializeWheelTutorial(GameManager* gameManager) {}
    virtual Platform::Event<>* WheelTutorialCompletedEvent() { return nullptr; }
    virtual void ShowWheelTutorial() {}
    virtual void SetIsWheelTutorialActive(bool active) {}

    // --- The vault's HUD button.
    // The vault has become available (its stored flag); the button shows only then.
    virtual bool CanShowVaultButton() { return false; }
    // Raised once, when the vault becomes available (none: nothing to subscribe). The screen
    // subscribes before it initialises the vault panel, whose own check may raise it.
    virtual Platform::Event<>* VaultBecameVisibleEvent() { return nullptr; }
    // The button's attention animation (until its first tap).
    virtual void StartVaultButtonAttention() {}

    // --- The shop (its panel scrolls before the screen shows it).
    virtual void ScrollShopToTop() {}
    virtual void ScrollShopToProduct(KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool focusOnGroup) {}
    // The product of the shop manager's first gold item (none without gold items).
    virtual KaltroGames::Marketing::InAppPurchase::IAPProduct* FirstGoldShopProduct() { return nullptr; }
    // The no-ads button shows on the playfield only (it would cover the side stages' own
    // controls), and there only while it is switched on and no ads is not owned.
    virtual void SetNoAdsButtonStageVisible(bool onPlayfield) {}

    // --- Hide hook (after the map's screen was initialised).
    virtual void UnloadLevel() {}

    // --- Stages.
    virtual void SetWheelOverlayActive(bool active) {}
    virtual void SetMineOverlayActive(bool active) {}
    // Where the side stages' own screens fade their live notifications at a stage change.
    virtual void CollectOverlayNotifications() {}
    virtual bool IsMineEventEnabled() { return false; }
    // Raised when the mine's HUD button asks for its popup (none: nothing to subscribe); the
    // panel shows the mine popup then, never on a bare click of the button.
    virtual Platform::Event<>* MinePopupRequestedEvent() { return nullptr; }
    virtual bool IsWheelSystemEnabled() { return false; }
};
