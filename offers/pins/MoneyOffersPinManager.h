#pragma once
// MoneyOffersPinManager: the money offer pin on the playfield (scene component). The pin
// itself (its socket choice and reward) is not part of the game yet: the manager counts its
// spawn timer while active but never places a pin, so no socket loses CanAttach and no money
// is paid.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class GameplayController;
class SafePositionFinder;
class SlotManagerBase;

class MoneyOffersPinManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MoneyOffersPinManager)

    void Initialize(GameplayController* gameplayController, SafePositionFinder* safePositionFinder);
    bool IsInitialized() const { return _isInitialized; }
    // Pauses or resumes the spawn timer.
    void SetActiveState(bool isActive);
    bool IsActive() const { return _isActive; }
    // Destroys the pin (none) and restarts the spawn timer.
    void Unload();
    bool HasPin() const { return false; }
    // (amount): a tapped pin asks for the money offer.
    Platform::Event<int> OnRequestMoneyOfferPopup;

    // The current map's socket manager, set at each map preparation (null: no map).
    void SetSlotManager(SlotManagerBase* slotManager) { _slotManager = slotManager; }
    SlotManagerBase* SlotManager() const { return _slotManager; }

    float SpawnTimer() const { return _spawnTimer; }
    void OnFrame() override;

private:
    GameplayController* _gameplayController = nullptr;
    SafePositionFinder* _safePositionFinder = nullptr;
    SlotManagerBase* _slotManager = nullptr;
    float _spawnTimer = 0.f;
    bool _isInitialized = false;
    bool _isActive = false;
};
