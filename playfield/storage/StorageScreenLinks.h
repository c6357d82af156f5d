#pragma once
// StorageScreenLinks: the gameplay screen's hooks with the storage added. Every hook runs the
// links it wraps first; a normal map's show then tells the storage the map loaded (with
// EnableStoragePanel on), and the screen's hide closes the storage.
#include "core/ui/panels/ForwardingScreenLinks.h"
#include "platform/scene/Ref.h"

class StoragePanel;

class StorageScreenLinks : public ForwardingScreenLinks {
public:
    StorageScreenLinks(GameplayScreenLinks* inner, StoragePanel* storage);

    // Replaces the scene's links (one per built screen; the previous build's are released).
    static GameplayScreenLinks* Install(GameplayScreenLinks* inner, StoragePanel* storage);

    void PrepareNormalLevel() override;
    void UnloadLevel() override;

private:
    Platform::Ref<StoragePanel> _storage;
};
