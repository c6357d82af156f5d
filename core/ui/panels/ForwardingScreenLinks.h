/*
 * Lets several screens add to the same hooks by stacking wrappers. A call enters at the outermost
 * one and goes inwards through Inner() until it reaches links that do not forward, so with A
 * around B around nothing it runs A, B and then B's neutral links. Calls, arguments and return
 * values pass through unchanged unless a derived class overrides the hook.
 */
#pragma once
// ForwardingScreenLinks: the gameplay screen's hooks passed on to the links it wraps (the
// neutral links when none). A screen that joins the gameplay screen derives from it, installs
// itself over the links it found and overrides only the hooks it has a part in, calling the
// base first, so every screen built before it keeps its part.
#include "core/ui/panels/GameplayScreenLinks.h"

// A hook added to GameplayScreenLinks needs a forwarding override here as well. Without one the
// call would stop at the outermost wrapper with the base behaviour, and the wrapped links would
// not hear of it.
class ForwardingScreenLinks : public GameplayScreenLinks {
public:
    // A null inner is allowed and selects the neutral links.
    explicit ForwardingScreenLinks(GameplayScreenLinks* inner) : _inner(inner) {}

    void InitializeUpgradesPanel(UpgradesController* upgrades) override { Inner().InitializeUpgradesPanel(upgrades); }
    void InitializePanels(GameplayController& controller) override { Inner().InitializePanels(controller); }
    void InitializeSidePanelAndOffers(GameplayController& controller) override {
        Inner().InitializeSidePanelAndOffers(controller);
    }
    void MainPlayerCurrencyUpdated(int total) override { Inner().MainPlayerCurrencyUpdated(total); }
    void PrepareNormalLevel() override { Inner().PrepareNormalLevel(); }
    void PrepareDelayedNormalLevel() override { Inner().PrepareDelayedNormalLevel(); }
    void SetSidePanelActive(bool active) override { Inner().SetSidePanelActive(active); }
    void InitializeTutorial(GameManager* gameManager) override { Inner().InitializeTutorial(gameManager); }
    void ShowTutorial() override { Inner().ShowTutorial(); }
    void InitializeWheelTutorial(GameManager* gameManager) override { Inner().InitializeWheelTutorial(gameManager); }
    // The event pointer comes from the wrapped links, so a subscriber attaches to their event and
    // the wrapper does not have to raise it again. The other event hooks work the same way.
    Platform::Event<>* WheelTutorialCompletedEvent() override { return Inner().WheelTutorialCompletedEvent(); }
    void ShowWheelTutorial() override { Inner().ShowWheelTutorial(); }
    void SetIsWheelTutorialActive(bool active) override { Inner().SetIsWheelTutorialActive(active); }
    // Questions are answered by the wrapped links too. An override that leaves out the base call
    // replaces their answer instead of adding to it.
    bool CanShowVaultButton() override { return Inner().CanShowVaultButton(); }
    Platform::Event<>* VaultBecameVisibleEvent() override { return Inner().VaultBecameVisibleEvent(); }
    void StartVaultButtonAttention() override { Inner().StartVaultButtonAttention(); }
    void ScrollShopToTop() override { Inner().ScrollShopToTop(); }
    void ScrollShopToProduct(KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool focusOnGroup) override {
        Inner().ScrollShopToProduct(product, focusOnGroup);
    }
    KaltroGames::Marketing::InAppPurchase::IAPProduct* FirstGoldShopProduct() override {
        return Inner().FirstGoldShopProduct();
    }
    void SetNoAdsButtonStageVisible(bool onPlayfield) override { Inner().SetNoAdsButtonStageVisible(onPlayfield); }
    void UnloadLevel() override { Inner().UnloadLevel(); }
    void SetWheelOverlayActive(bool active) override { Inner().SetWheelOverlayActive(active); }
    void SetMineOverlayActive(bool active) override { Inner().SetMineOverlayActive(active); }
    void CollectOverlayNotifications() override { Inner().CollectOverlayNotifications(); }
    bool IsMineEventEnabled() override { return Inner().IsMineEventEnabled(); }
    Platform::Event<>* MinePopupRequestedEvent() override { return Inner().MinePopupRequestedEvent(); }
    bool IsWheelSystemEnabled() override { return Inner().IsWheelSystemEnabled(); }

protected:
    // Every forwarder goes through here, so the null case is settled in one place and derived
    // classes can reach the wrapped links without a check.
    GameplayScreenLinks& Inner() { return _inner != nullptr ? *_inner : _neutral; }

private:
    // The wrapped links are not owned: nothing here deletes them, so they must stay alive for as
    // long as this wrapper can be called.
    GameplayScreenLinks* _inner;
    // A plain base object, held by value, so its default hooks answer when nothing is wrapped.
    // Each wrapper has its own.
    GameplayScreenLinks _neutral;
};
