/*
 * Puts the storage behind two of the gameplay screen's hooks by wrapping the links already in use.
 * The panel is held through a Ref and looked up at each call, so a panel that is gone is skipped.
 */
#include "playfield/storage/StorageScreenLinks.h"

#include <memory>

#include "core/config/GameConfigs.h"
#include "playfield/storage/StoragePanel.h"

StorageScreenLinks::StorageScreenLinks(GameplayScreenLinks* inner, StoragePanel* storage)
    : ForwardingScreenLinks(inner), _storage(storage) {}

GameplayScreenLinks* StorageScreenLinks::Install(GameplayScreenLinks* inner, StoragePanel* storage) {
    // The static owns the links and a new call destroys the earlier ones, so the returned pointer
    // is good only until the next Install, and inner must not be a pointer that an earlier call
    // returned.
    static std::unique_ptr<StorageScreenLinks> installed;
    installed = std::make_unique<StorageScreenLinks>(inner, storage);
    return installed.get();
}

void StorageScreenLinks::PrepareNormalLevel() {
    ForwardingScreenLinks::PrepareNormalLevel();
    const GameConfigs* configs = GameConfigs::Instance;
    // Missing configs count as switched off. The close in UnloadLevel does not ask for the switch.
    if (configs == nullptr || !configs->EnableStoragePanel) return;
    if (StoragePanel* storage = _storage.Get()) storage->LevelLoaded();
}

void StorageScreenLinks::UnloadLevel() {
    ForwardingScreenLinks::UnloadLevel();
    if (StoragePanel* storage = _storage.Get()) storage->ClosePanel();
}
