#pragma once
// GameIAPManager: the game's product catalogue (scene component, GameIAPManager::Instance).
// The game's shop products are not part of the game yet: the catalogue is ready at once and
// empty, so nothing can be bought or granted through it.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class GameplayController;

class GameIAPManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GameIAPManager)

    static GameIAPManager* Instance;

    // Sets up the (empty) catalogue and raises OnInitialized once.
    void Initialize(GameplayController* gameplayController);
    bool IsInitialized() const { return _isInitialized; }
    int ProductCount() const { return 0; }

    Platform::Event<> OnInitialized;

    void OnCreate() override;
    void OnDestroy() override;

private:
    GameplayController* _gameplayController = nullptr;
    bool _isInitialized = false;
};
