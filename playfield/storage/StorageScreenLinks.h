#pragma once
// StorageScreenLinks: the gameplay screen's hooks with the storage added. Every hook runs the
// links it wraps (the neutral links when none) first; a normal map's show then tells the
// storage the map loaded (with EnableStoragePanel on), and the screen's hide closes the storage.
#include "core/ui/panels/GameplayScreenLinks.h"
#include "platform/scene/Ref.h"

class StoragePanel;

class StorageScreenLinks : public GameplayScreenLinks {
public:
    StorageScreenLinks(GameplayScreenLinks* inner, StoragePanel* storage);

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, StoragePanel* storage);

    void InitializeUpgradesPanel(UpgradesController* upgrades) override;
    void InitializePanels(GameplayController& controller) override;
    void InitializeSidePanelAndOffers(GameplayController& controller) override;
    void MainPlayerCurrencyUpdated(int total) override;
    void PrepareNormalLevel() override;
    void PrepareDelayedNormalLevel() override;
    void SetSidePanelActive(bool active) override;
    void InitializeTutorial(GameManager* gameManager) override;
    void ShowTutorial() override;
    void InitializeWheelTutorial(GameManager* gameManager) override;
    Platform::Event<>* WheelTutorialCompletedEvent() override;
    void ShowWheelTutorial() override;
    void SetIsWheelTutorialActive(bool active) override;
    void UnloadLevel() override;
    void SetWheelOverlayActive(bool active) override;
    void SetMineOverlayActive(bool active) override;
    void CollectOverlayNotifications() override;
    bool IsMineEventEnabled() override;
    bool IsWheelSystemEnabled() override;

private:
    GameplayScreenLinks& Inner() { return _inner != nullptr ? *_inner : _neutral; }

    GameplayScreenLinks* _inner;
    GameplayScreenLinks _neutral;
    Platform::Ref<StoragePanel> _storage;
};
