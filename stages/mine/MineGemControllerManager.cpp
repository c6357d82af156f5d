/*
 * Turns spawn requests into moving gems and their final reports into money. A request from the
 * faucet controller reaches SpawnMineGemController, which records the gem in MineGemControllers
 * and listens to its OnProcessed; that report takes the gem out of the set and, if it ended
 * inside, goes on to CalculateRevenue. Being in the set is what entitles a gem to payment.
 * Initialize has to run first, because the wallet is reached through the event manager it keeps.
 * IsActive decides whether a new gem starts moving or frozen.
 */
#include "stages/mine/MineGemControllerManager.h"

#include <algorithm>
#include <vector>

#include "core/constants/TransactionSources.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "stages/mine/MineFaucetController.h"
#include "stages/mine/MineGemController.h"
#include "stages/mine/MineLiveEventManager.h"

using Platform::Vector3;

// Only the two scene settings are copied, and both copies point at the same template. The live
// set, references and flags start at their defaults, so a copy holds no gems and needs its own
// Initialize.
MineGemControllerManager::MineGemControllerManager(const MineGemControllerManager& other)
    : Platform::Component(other),
      initialForceToBeAppliedMineGemController(other.initialForceToBeAppliedMineGemController),
      mineGemControllerTemplate(other.mineGemControllerTemplate) {}

int MineGemControllerManager::TotalEarnedSoftCurrencyAmount() {
    return Platform::SettingsStore::GetInt(TotalEarnedSoftCurrencyAmountKey, 0);
}

void MineGemControllerManager::SetTotalEarnedSoftCurrencyAmount(int total) {
    Platform::SettingsStore::SetInt(TotalEarnedSoftCurrencyAmountKey, total);
}

void MineGemControllerManager::Initialize(MineLiveEventManager* mineLiveEventManager,
                                          MineFaucetController* mineFaucetController) {
    _mineLiveEventManager = Platform::Ref<MineLiveEventManager>(mineLiveEventManager);
    // A repeated Initialize drops the old subscription before the reference is replaced, so an
    // earlier faucet controller no longer makes gems here.
    if (MineFaucetController* previous = _mineFaucetController.Get())
        previous->OnMineGemControllerSpawnRequest.Unsubscribe(this);
    _mineFaucetController = Platform::Ref<MineFaucetController>(mineFaucetController);
    if (mineFaucetController != nullptr)
        mineFaucetController->OnMineGemControllerSpawnRequest.Subscribe(
            this, [this](Vector3 position, Vector3 direction) { SpawnMineGemController(position, direction); });
    // Forgets the pointers without destroying the gem objects; a gem dropped from the set this way
    // is not paid when it reports later.
    MineGemControllers.clear();
    // Room for the gems of a busy mine, so the set does not grow in steps while they fall.
    MineGemControllers.reserve(256);
    if (mineGemControllerTemplate == nullptr)
        Platform::Log::Error("MineGemControllerManager: no gem template; the mine's spout drops nothing");
    IsInitialized = true;
}

void MineGemControllerManager::SetActiveState(bool isActive) {
    if (IsActive == isActive) return;
    IsActive = isActive;
    SetFreezeStateOfMineGemController(isActive);
}

void MineGemControllerManager::SetFreezeStateOfMineGemController(bool isActive) {
    for (MineGemController* gem : MineGemControllers) {
        if (gem == nullptr) continue;
        if (isActive) gem->Unfreeze();
        else gem->Freeze();
    }
}

MineGemController* MineGemControllerManager::SpawnMineGemController(const Vector3& position, const Vector3& direction) {
    if (mineGemControllerTemplate == nullptr) return nullptr;
    const float turn = Platform::Random::Value() * 360.f;
    Platform::SceneObject* object = Platform::Scene::Instantiate(*mineGemControllerTemplate, position,
                                                                 Platform::Quaternion::Euler({0.f, 0.f, turn}));
    MineGemController* gem = object != nullptr ? object->GetComponent<MineGemController>() : nullptr;
    if (gem == nullptr) {
        Platform::Log::Error("MineGemControllerManager: the gem template has no MineGemController");
        if (object != nullptr) object->Destroy();
        return nullptr;
    }
    MineGemControllers.insert(gem);
    MineLiveEventManager* owner = _mineLiveEventManager.Get();
    // Without an event manager the rectangle runs from -1e6 to 1e6 on both axes, so the gem still
    // has bounds, only very wide ones.
    gem->Initialize(1, owner != nullptr ? owner->RectBoundary() : Platform::Rect(-1e6f, -1e6f, 2e6f, 2e6f));
    // Weak: a gem reports its end even when it goes after this manager (the scene's end).
    const Platform::Ref<MineGemControllerManager> self(this);
    gem->OnProcessed.Subscribe(this, [self](MineGemController* processed, bool inside) {
        if (MineGemControllerManager* manager = self.Get()) manager->MineGemController_OnProcessed(processed, inside);
    });
    gem->ApplyForce(direction, initialForceToBeAppliedMineGemController);
    // Made while the mine is not shown (a request in the frame of a change): it waits too.
    if (!IsActive) gem->Freeze();
    return gem;
}

void MineGemControllerManager::MineGemController_OnProcessed(MineGemController* gem, bool processedInsideConstraint) {
    auto it = MineGemControllers.find(gem);
    // A second report of the same gem ends here, because the first one erased it before paying.
    // The pointer is only compared up to this point; the gem itself is read after it was found in
    // the set.
    if (it == MineGemControllers.end()) return;
    MineGemControllers.erase(it);
    if (!processedInsideConstraint) return;
    // The event goes out for each such gem, not only on a new record: with a highest tier of 3, a
    // gem of tier 1 raises 3 again.
    if (gem->CurrentVisualIndex) {
        HighestGemLevel = std::max(HighestGemLevel, *gem->CurrentVisualIndex);
        OnHighestGemLevelChanged.Raise(HighestGemLevel);
    }
    CalculateRevenue(*gem);
}

void MineGemControllerManager::CalculateRevenue(MineGemController& gem) {
    const int32_t value = gem.Value;
    // A value of 0 or below pays nothing and leaves the earned total as it is.
    if (value <= 0) return;
    MineLiveEventManager* owner = _mineLiveEventManager.Get();
    PlayerWallet* wallet = owner != nullptr ? owner->PlayerWallet() : nullptr;
    // With no wallet the gem is already out of the set, so its value cannot be paid later; the
    // earned total is not raised either.
    if (wallet == nullptr) {
        Platform::Log::Error("MineGemControllerManager: no mine wallet; a gem of " + std::to_string(value) +
                             " is lost");
        return;
    }
    // The source matters: the event manager's wallet listener adds MineGrinder amounts to a
    // pending sum instead of reporting each gem.
    wallet->AddCurrency(value, TransactionSources::MineGrinder);
    // The text is built only when somebody listens, which spares string work for every gem.
    if (OnMineGemProcessedCompleted.HasSubscribers())
        OnMineGemProcessedCompleted.Raise(gem.GetTransform().Position(),
                                          wallet->CreateTextWithIcon(value, PlayerWallet::IconPlacement::After));
    // The total stops at the 32-bit limit instead of wrapping: 2147483640 plus 10 gives
    // 2147483647.
    const int total = Platform::NumberConvert::SaturatingAdd(static_cast<int32_t>(TotalEarnedSoftCurrencyAmount()), value);
    SetTotalEarnedSoftCurrencyAmount(total);
    OnTotalEarnedSoftCurrencyAmountChanged.Raise(total);
}

// The spout may already be gone, hence the check through the reference. Gems that outlive the
// manager keep only a weak reference to it, so their reports then do nothing.
void MineGemControllerManager::OnDestroy() {
    if (MineFaucetController* spout = _mineFaucetController.Get()) spout->OnMineGemControllerSpawnRequest.Unsubscribe(this);
    MineGemControllers.clear();
}
