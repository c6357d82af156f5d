#pragma once
// MoneyOffersPinManager: times and places the money offer pins (scene component). At most one
// pin lives at a time. The spawn countdown (MoneyOffersPinControllerFirstSpawnDuration after
// Initialize, MoneyOffersPinControllerSpawnDuration after each spawn and each map unload) runs
// in game time only while the manager is initialised and active, the first-play tutorial is
// done and no pin lives; at 0 or below it tries a spawn every frame until one succeeds: on the
// first acquired, empty socket that accepts pieces (its CanAttach is cleared while the pin
// stands) or, with MoneyOffersPinControllersFreeSpawn, on a free point of the safe-position
// finder. The interval average income (PassiveIncomeCalculator) raises the live pin's raw
// offer; a tapped pin asks for the money offer with its amount (OnRequestMoneyOfferPopup).
//
// The socket manager is held as a Ref: a bonus map after a normal one offers no socket of the
// destroyed map. Nothing is stored.
#include <cstdint>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "offers/pins/MoneyOffersPinController.h"

class GameplayController;
class PassiveIncomeCalculator;
class SafePositionFinder;
class SlotControllerBase;
class SlotManagerBase;

class MoneyOffersPinManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MoneyOffersPinManager)

    // --- Set in the scene (none: MoneyOffersPinController::CreateTemplate at Initialize).
    Platform::SceneObject* moneyOffersPinControllerTemplate = nullptr;

    // (amount): a tapped pin asks for the money offer.
    Platform::Event<int> OnRequestMoneyOfferPopup;
    // The duration last loaded into the spawn countdown.
    float SpawnDuration = 0.f;

    MoneyOffersPinManager() = default;
    MoneyOffersPinManager(const MoneyOffersPinManager& other);

    void Initialize(GameplayController* gameplayController, SafePositionFinder* safePositionFinder);
    bool IsInitialized() const { return _isInitialized; }
    // Gates the spawn countdown; a live pin is not affected.
    void SetActiveState(bool activeState);
    bool IsActive() const { return _isActive; }
    // The current normal map's sockets (a bonus map binds nothing and keeps the last ones).
    void Prepare(SlotManagerBase* slotManager);
    SlotManagerBase* SlotManager() const;
    // Destroys the live pin (its socket is not given back) and restarts the countdown.
    void Unload();

    float MoneyoffersPinControllerRadius() const;
    bool TryGetAvailableSlotController(SlotControllerBase*& slotController) const;
    MoneyOffersPinController* CreateNewMoneyOffersPinControllerAt(SlotControllerBase& slotController);
    MoneyOffersPinController* CreateNewMoneyOffersPinControllerAt(const Platform::Vector3& worldPosition);
    // One spawn attempt; true when a pin was made (the countdown then restarts).
    bool CreateNewMoneyOffersPinControllerAndResetTimer();

    void MoneyOffersPinControllerUnlocked(MoneyOffersPinController* unlockedMopc, int offerAmount,
                                          SlotControllerBase* occupiedSlotController);
    void MoneyOffersPinControllerDisappeared(MoneyOffersPinController* disappearedMopc,
                                             SlotControllerBase* occupiedSlotController);
    void PassiveIncomeCalculator_OnIntervalAverageIncomeCalculated(int calculatedAverage);

    MoneyOffersPinController* ActivePin() const { return _activeMoneyOffersPinController.Get(); }
    bool HasPin() const { return ActivePin() != nullptr; }
    float SpawnTimer() const { return _spawnDurationCounter; }

    void OnFrame() override;
    void OnDestroy() override;

private:
    void LoadCountdown(float duration);
    void Adopt(MoneyOffersPinController& pin);
    void DropPin(MoneyOffersPinController* pin, SlotControllerBase* occupiedSlotController);

    GameplayController* _gameplayController = nullptr;
    Platform::Ref<SafePositionFinder> _safePositionFinder;
    Platform::Ref<SlotManagerBase> _slotManager;
    Platform::Ref<MoneyOffersPinController> _activeMoneyOffersPinController;
    Platform::Ref<PassiveIncomeCalculator> _income;
    bool _isActive = false;
    bool _isInitialized = false;
    float _spawnDurationCounter = 0.f;
};
