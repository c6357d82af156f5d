#pragma once
// SlotManager: the sockets of the main playfield (money wallet, the configuration's price and
// code tables, per-map codes, the keys "LastSavedInGameOperatorData" and "AcquiredSlotsSaveData").
#include "playfield/sockets/SlotManagerBase.h"

class SlotManager : public SlotManagerBase {
public:
    PLATFORM_CLONEABLE(SlotManager)

    static constexpr const char* DataKey = "LastSavedInGameOperatorData";
    static constexpr const char* AcquiredKey = "AcquiredSlotsSaveData";

    PlayerWallet* GetPlayerWallet() override;
    std::vector<int> SoftCurrencyPurchaseAmounts() const override;
    std::vector<int> GoldCurrencyPurchaseAmounts() const override;
    std::vector<int> PurchaseTypes() const override;
    bool CanOverridePurchaseTypeByLevel() const override { return true; }
    void OnPrepareDataManager(std::string& dataKey, std::string& acquiredKey) override;
    void OnInitialize() override {}
};
