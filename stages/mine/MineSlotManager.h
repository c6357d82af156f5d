#pragma once
// MineSlotManager: the mine's ten sockets. Bought with the mine wallet or gold on the mine's
// own price and purchase-code tables (no per-map codes), stored under "MineSlotSaveData" and
// "MineAcquiredSlotSaveData". The mine event sets it up once per run with level id -1.
//
// The playfield's reset (SlotManagerBase::ResetSaveData) clears both texts, destroys the
// bumpers and leaves the sockets unsubscribed; this manager's ResetSaveData then sets the
// sockets up anew from the purchase codes, so the mine works again after an event's finish.
#include <string>
#include <vector>

#include "platform/scene/Ref.h"
#include "playfield/sockets/SlotManagerBase.h"

class MineLiveEventManager;

class MineSlotManager : public SlotManagerBase {
public:
    PLATFORM_CLONEABLE(MineSlotManager)

    static constexpr const char* DataKey = "MineSlotSaveData";
    static constexpr const char* AcquiredKey = "MineAcquiredSlotSaveData";

    // Set in the scene: the owner, whose wallet pays for the sockets (found in the scene when
    // not set).
    Platform::Ref<MineLiveEventManager> mineLiveEventManager;

    // The mine wallet (MineLiveEventManager::PlayerWallet); nullptr, with one error line, when
    // there is none yet.
    PlayerWallet* GetPlayerWallet() override;
    std::vector<int> SoftCurrencyPurchaseAmounts() const override;
    std::vector<int> GoldCurrencyPurchaseAmounts() const override;
    std::vector<int> PurchaseTypes() const override;
    bool CanOverridePurchaseTypeByLevel() const override { return false; }
    void OnPrepareDataManager(std::string& dataKey, std::string& acquiredKey) override;
    void OnInitialize() override {}

    // The playfield's reset, then every socket forgets its state and the manager is set up
    // again with the same level id and an empty material set (the mine bumpers' own look);
    // both socket texts are left empty, as the reset made them, until the next purchase or
    // bumper.
    void ResetSaveData();

    void OnCloned(const Platform::CloneContext& context) override;

private:
    bool _warnedNoWallet = false;
};
