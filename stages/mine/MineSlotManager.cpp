/*
 * Feeds the playfield's socket manager with the mine's wallet, prices, purchase codes and save
 * keys through overrides, and adds a reset that leaves the sockets usable for the next event. The
 * tables are read from the current configuration on each call, so no copy is kept here.
 */
#include "stages/mine/MineSlotManager.h"

#include "core/config/GameConfigs.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/MineSlotController.h"

void MineSlotManager::OnCloned(const Platform::CloneContext& context) {
    SlotManagerBase::OnCloned(context);
    // The base class does not know this link, so it is remapped here for the copy.
    context.Remap(mineLiveEventManager);
}

PlayerWallet* MineSlotManager::GetPlayerWallet() {
    MineLiveEventManager* owner = mineLiveEventManager.Get();
    // The event found is not stored, so an unlinked manager searches the scene again on each call.
    if (owner == nullptr) owner = Platform::Scene::FindComponent<MineLiveEventManager>(true);
    PlayerWallet* wallet = owner != nullptr ? owner->PlayerWallet() : nullptr;
    // The flag is not cleared again, so repeated calls without a wallet log a single error.
    if (wallet == nullptr && !_warnedNoWallet) {
        _warnedNoWallet = true;
        Platform::Log::Error("MineSlotManager: no mine wallet; the mine's money sockets cannot be bought");
    }
    return wallet;
}

std::vector<int> MineSlotManager::SoftCurrencyPurchaseAmounts() const { return GameConfigs::Current().MineSlotPurchaseAmounts; }

std::vector<int> MineSlotManager::GoldCurrencyPurchaseAmounts() const {
    return GameConfigs::Current().MineSlotGoldCurrencyPurchaseAmounts;
}

std::vector<int> MineSlotManager::PurchaseTypes() const { return GameConfigs::Current().MineSlotPurchaseTypes; }

void MineSlotManager::OnPrepareDataManager(std::string& dataKey, std::string& acquiredKey) {
    dataKey = DataKey;
    acquiredKey = AcquiredKey;
}

void MineSlotManager::ResetSaveData() {
    SlotManagerBase::ResetSaveData();
    // Has to run before Initialize, which would otherwise meet sockets still holding their old
    // state.
    for (SlotControllerBase* slot : slotControllers)
        if (auto* mine = dynamic_cast<MineSlotController*>(slot)) mine->ForgetSlotState();
    Initialize(_levelId, BumperMaterialSet());
    // The set-up wrote the free sockets' list; the finish leaves the mine's keys at their
    // defaults (the free sockets are owned again from their codes at every set-up).
    if (DataManager) DataManager->ResetSaveData();
}
