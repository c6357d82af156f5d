/*
 * Keeps at most one offer on the playfield through its frame loop, and spaces offers by a
 * countdown. OnFrame runs the countdown while no pin is alive, then picks a free point or an empty
 * socket, clones the template and adopts the clone. The pin's events come back to two handlers
 * that release the socket and destroy the pin; a claimed pin also sends its amount on as a popup
 * request. Income averages are passed to the living pin. Initialize must come before activation,
 * and socket spawns also need a slot manager from Prepare.
 */
#include "offers/pins/MoneyOffersPinManager.h"

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "playfield/field/SafePositionFinder.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManagerBase.h"

using namespace Platform;

namespace {
const GameConfigs& Configs() { return GameConfigs::Current(); }
} // namespace

// Carries over the template alone. The countdown, the income subscription and the active pin
// belong to the original, so a copy needs its own Initialize.
MoneyOffersPinManager::MoneyOffersPinManager(const MoneyOffersPinManager& other)
    : Component(other), moneyOffersPinControllerTemplate(other.moneyOffersPinControllerTemplate) {}

// May be called again: the template is built only if there is none, and the old income
// subscription is dropped before a new one is made, so averages do not arrive twice. Without a
// calculator the manager still spawns pins, but passes them no income.
void MoneyOffersPinManager::Initialize(GameplayController* gameplayController, SafePositionFinder* safePositionFinder) {
    if (moneyOffersPinControllerTemplate == nullptr)
        moneyOffersPinControllerTemplate = MoneyOffersPinController::CreateTemplate();
    _gameplayController = gameplayController;
    _safePositionFinder = Ref<SafePositionFinder>(safePositionFinder);
    if (PassiveIncomeCalculator* old = _income.Get()) old->OnIntervalAverageIncomeCalculated.Unsubscribe(this);
    _income.Reset();
    GameplayServices* services = gameplayController != nullptr ? gameplayController->services : nullptr;
    if (PassiveIncomeCalculator* income = services != nullptr ? services->PassiveIncome() : nullptr) {
        income->OnIntervalAverageIncomeCalculated.Subscribe(
            this, &MoneyOffersPinManager::PassiveIncomeCalculator_OnIntervalAverageIncomeCalculated);
        _income = Ref<PassiveIncomeCalculator>(income);
    }
    // The first wait has its own configured length; later ones use the regular spawn duration.
    LoadCountdown(Configs().MoneyOffersPinControllerFirstSpawnDuration);
    _isInitialized = true;
}

void MoneyOffersPinManager::LoadCountdown(float duration) {
    SpawnDuration = duration;
    _spawnDurationCounter = duration;
}

// While inactive, the spawn countdown stands still; a pin already on the field is not affected.
void MoneyOffersPinManager::SetActiveState(bool activeState) {
    if (_isActive != activeState) _isActive = activeState;
}

void MoneyOffersPinManager::Prepare(SlotManagerBase* slotManager) { _slotManager = Ref<SlotManagerBase>(slotManager); }

SlotManagerBase* MoneyOffersPinManager::SlotManager() const { return _slotManager.Get(); }

// Unsubscribes before destroying the pin, so its end cannot call back into this manager. The next
// wait is the regular one, not the first-spawn one.
void MoneyOffersPinManager::Unload() {
    if (MoneyOffersPinController* pin = _activeMoneyOffersPinController.Get()) {
        pin->OnUnlocked.Unsubscribe(this);
        pin->OnDisappeared.Unsubscribe(this);
        pin->Object().Destroy();
    }
    _activeMoneyOffersPinController.Reset();
    LoadCountdown(Configs().MoneyOffersPinControllerSpawnDuration);
}

// Read from the template, because the clearance is needed before a clone exists.
float MoneyOffersPinManager::MoneyoffersPinControllerRadius() const {
    const MoneyOffersPinController* pin = moneyOffersPinControllerTemplate != nullptr
                                              ? moneyOffersPinControllerTemplate->GetComponent<MoneyOffersPinController>()
                                              : nullptr;
    return pin != nullptr ? pin->Radius() : MoneyOffersPinController::DefaultRadius;
}

// The output is cleared first, so a caller sees null when no slot manager is set or it is already
// gone.
bool MoneyOffersPinManager::TryGetAvailableSlotController(SlotControllerBase*& slotController) const {
    slotController = nullptr;
    const SlotManagerBase* sockets = _slotManager.Get();
    if (sockets == nullptr) return false;
    return sockets->TryGetEmptySlotWithAttachAttribute(slotController);
}

// A living pin holds the countdown still, and the counter was refilled when that pin was created,
// so the full wait begins after the pin is gone. If no place is found, the counter stays at or
// below zero and the spawn is tried again on the next frame.
void MoneyOffersPinManager::OnFrame() {
    if (!_isInitialized || !_isActive || !GameManager::IsTutorialCompleted() || _activeMoneyOffersPinController) return;
    if (_spawnDurationCounter > 0.f) _spawnDurationCounter -= Time::Delta();
    if (_spawnDurationCounter <= 0.f) CreateNewMoneyOffersPinControllerAndResetTimer();
}

// Refills the countdown only after a pin was really created; each failure returns false and leaves
// it expired.
bool MoneyOffersPinManager::CreateNewMoneyOffersPinControllerAndResetTimer() {
    const GameConfigs& c = Configs();
    MoneyOffersPinController* pin = nullptr;
    if (c.MoneyOffersPinControllersFreeSpawn) {
        SafePositionFinder* finder = _safePositionFinder.Get();
        if (finder == nullptr) return false;
        // The free point must keep the pin's radius clear of gift boxes, other offer pins and TNT.
        const uint32_t avoid = Layers::Mask(TagsAndLayers::GiftBoxLayerIndex()) |
                               Layers::Mask(TagsAndLayers::MoneyOffersPinControllerLayerIndex()) |
                               Layers::Mask(TagsAndLayers::TNTLayerIndex());
        Vector2 point;
        if (!finder->TryGetRandomXYPositionInsideSafeArea(MoneyoffersPinControllerRadius(), avoid, point)) return false;
        pin = CreateNewMoneyOffersPinControllerAt(Vector3(point.x, point.y, 0.f));
    } else {
        SlotControllerBase* slot = nullptr;
        // A null slot is refused even if the search reports success, because it is dereferenced
        // below.
        if (!TryGetAvailableSlotController(slot) || slot == nullptr) return false;
        pin = CreateNewMoneyOffersPinControllerAt(*slot);
    }
    if (pin == nullptr) return false;
    LoadCountdown(c.MoneyOffersPinControllerSpawnDuration);
    return true;
}

// The socket is blocked before the clone is made and released again if that fails. The template is
// checked before the blocking, so that early return leaves the socket untouched. On success it
// stays blocked until DropPin.
MoneyOffersPinController* MoneyOffersPinManager::CreateNewMoneyOffersPinControllerAt(SlotControllerBase& slotController) {
    if (moneyOffersPinControllerTemplate == nullptr) return nullptr;
    slotController.SetCanAttach(false);
    SceneObject* object = Scene::Instantiate(*moneyOffersPinControllerTemplate, slotController.GetTransform().Position(),
                                             Quaternion::Identity());
    auto* pin = object != nullptr ? object->GetComponent<MoneyOffersPinController>() : nullptr;
    if (pin == nullptr) {
        Log::Error("The money offer pin template has no MoneyOffersPinController; no pin.");
        if (object != nullptr) object->Destroy();
        slotController.SetCanAttach(true);
        return nullptr;
    }
    const GameConfigs& c = Configs();
    pin->Initialize(&slotController, c.MoneyOffersPinControllerToBecomeReadyDuration,
                    c.MoneyOffersPinControllerDisappearanceDuration, c.MoneyOffersPinControllerCanCollide);
    // Adoption comes after Initialize, because it activates the pin and OnFrame needs the
    // durations by then.
    Adopt(*pin);
    return pin;
}

// The free form blocks no socket, so the pin later reports none and DropPin has nothing to
// release.
MoneyOffersPinController* MoneyOffersPinManager::CreateNewMoneyOffersPinControllerAt(const Vector3& worldPosition) {
    if (moneyOffersPinControllerTemplate == nullptr) return nullptr;
    SceneObject* object = Scene::Instantiate(*moneyOffersPinControllerTemplate, worldPosition, Quaternion::Identity());
    auto* pin = object != nullptr ? object->GetComponent<MoneyOffersPinController>() : nullptr;
    if (pin == nullptr) {
        Log::Error("The money offer pin template has no MoneyOffersPinController; no pin.");
        if (object != nullptr) object->Destroy();
        return nullptr;
    }
    const GameConfigs& c = Configs();
    pin->Initialize(c.MoneyOffersPinControllerToBecomeReadyDuration, c.MoneyOffersPinControllerDisappearanceDuration,
                    c.MoneyOffersPinControllerCanCollide);
    Adopt(*pin);
    return pin;
}

// Subscribes before activating, so the pin has its listeners before its countdowns can run. The
// single reference means income updates reach the latest adopted pin.
void MoneyOffersPinManager::Adopt(MoneyOffersPinController& pin) {
    pin.OnUnlocked.Subscribe(this, &MoneyOffersPinManager::MoneyOffersPinControllerUnlocked);
    pin.OnDisappeared.Subscribe(this, &MoneyOffersPinManager::MoneyOffersPinControllerDisappeared);
    pin.SetActiveState(true);
    pin.SetVisibility(true);
    _activeMoneyOffersPinController = Ref<MoneyOffersPinController>(&pin);
}

// Runs inside the pin's own event, so it unsubscribes and destroys the pin as the last use of it.
// The socket is null for a free pin or a socket that no longer exists.
void MoneyOffersPinManager::DropPin(MoneyOffersPinController* pin, SlotControllerBase* occupiedSlotController) {
    if (occupiedSlotController != nullptr) occupiedSlotController->SetCanAttach(true);
    if (pin != nullptr) {
        pin->OnUnlocked.Unsubscribe(this);
        pin->OnDisappeared.Unsubscribe(this);
        pin->Object().Destroy();
    }
    // The comparison keeps the tracked reference when some other pin is dropped.
    if (_activeMoneyOffersPinController.Get() == pin) _activeMoneyOffersPinController.Reset();
}

// The amount arrives by value, so it stays usable after the pin is dropped. Dropping first means
// the socket is already released when the popup's subscribers run. No money is granted here.
void MoneyOffersPinManager::MoneyOffersPinControllerUnlocked(MoneyOffersPinController* unlockedMopc, int offerAmount,
                                                             SlotControllerBase* occupiedSlotController) {
    DropPin(unlockedMopc, occupiedSlotController);
    if (OnRequestMoneyOfferPopup.HasSubscribers()) OnRequestMoneyOfferPopup.Raise(offerAmount);
}

// A timeout only cleans up: no popup is requested and no amount is passed on.
void MoneyOffersPinManager::MoneyOffersPinControllerDisappeared(MoneyOffersPinController* disappearedMopc,
                                                                SlotControllerBase* occupiedSlotController) {
    DropPin(disappearedMopc, occupiedSlotController);
}

// Averages that arrive while no pin is alive are not kept, so a new pin starts from a raw offer of
// 0 and waits for the next report.
void MoneyOffersPinManager::PassiveIncomeCalculator_OnIntervalAverageIncomeCalculated(int calculatedAverage) {
    MoneyOffersPinController* pin = _activeMoneyOffersPinController.Get();
    if (pin == nullptr || pin->RawOfferAmount() >= calculatedAverage) return;
    pin->UpdateOfferAmount(calculatedAverage);
}

// Both subscriptions hold this manager, so they are removed before it goes. The pin itself is left
// alive here, unlike in Unload.
void MoneyOffersPinManager::OnDestroy() {
    if (PassiveIncomeCalculator* income = _income.Get()) income->OnIntervalAverageIncomeCalculated.Unsubscribe(this);
    _income.Reset();
    if (MoneyOffersPinController* pin = _activeMoneyOffersPinController.Get()) {
        pin->OnUnlocked.Unsubscribe(this);
        pin->OnDisappeared.Unsubscribe(this);
    }
}
