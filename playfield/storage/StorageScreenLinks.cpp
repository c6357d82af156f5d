#include "playfield/storage/StorageScreenLinks.h"

#include <memory>

#include "core/config/GameConfigs.h"
#include "playfield/storage/StoragePanel.h"

StorageScreenLinks::StorageScreenLinks(GameplayScreenLinks* inner, StoragePanel* storage)
    : _inner(inner), _storage(storage) {}

GameplayScreenLinks* StorageScreenLinks::Install(GameplayScreenLinks* inner, StoragePanel* storage) {
    static std::unique_ptr<StorageScreenLinks> installed;
    installed = std::make_unique<StorageScreenLinks>(inner, storage);
    return installed.get();
}

void StorageScreenLinks::InitializeUpgradesPanel(UpgradesController* upgrades) { Inner().InitializeUpgradesPanel(upgrades); }
void StorageScreenLinks::InitializePanels(GameplayController& controller) { Inner().InitializePanels(controller); }
void StorageScreenLinks::InitializeSidePanelAndOffers(GameplayController& controller) {
    Inner().InitializeSidePanelAndOffers(controller);
}
void StorageScreenLinks::MainPlayerCurrencyUpdated(int total) { Inner().MainPlayerCurrencyUpdated(total); }

void StorageScreenLinks::PrepareNormalLevel() {
    Inner().PrepareNormalLevel();
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr || !configs->EnableStoragePanel) return;
    if (StoragePanel* storage = _storage.Get()) storage->LevelLoaded();
}

void StorageScreenLinks::PrepareDelayedNormalLevel() { Inner().PrepareDelayedNormalLevel(); }
void StorageScreenLinks::SetSidePanelActive(bool active) { Inner().SetSidePanelActive(active); }
void StorageScreenLinks::InitializeTutorial(GameManager* gameManager) { Inner().InitializeTutorial(gameManager); }
void StorageScreenLinks::ShowTutorial() { Inner().ShowTutorial(); }
void StorageScreenLinks::InitializeWheelTutorial(GameManager* gameManager) { Inner().InitializeWheelTutorial(gameManager); }
Platform::Event<>* StorageScreenLinks::WheelTutorialCompletedEvent() { return Inner().WheelTutorialCompletedEvent(); }
void StorageScreenLinks::ShowWheelTutorial() { Inner().ShowWheelTutorial(); }
void StorageScreenLinks::SetIsWheelTutorialActive(bool active) { Inner().SetIsWheelTutorialActive(active); }

void StorageScreenLinks::UnloadLevel() {
    Inner().UnloadLevel();
    if (StoragePanel* storage = _storage.Get()) storage->ClosePanel();
}

void StorageScreenLinks::SetWheelOverlayActive(bool active) { Inner().SetWheelOverlayActive(active); }
void StorageScreenLinks::SetMineOverlayActive(bool active) { Inner().SetMineOverlayActive(active); }
void StorageScreenLinks::CollectOverlayNotifications() { Inner().CollectOverlayNotifications(); }
bool StorageScreenLinks::IsMineEventEnabled() { return Inner().IsMineEventEnabled(); }
bool StorageScreenLinks::IsWheelSystemEnabled() { return Inner().IsWheelSystemEnabled(); }
