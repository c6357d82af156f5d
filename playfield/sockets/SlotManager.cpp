/*
 * Supplies what SlotManagerBase needs for the main playfield: the paying wallet, the price and
 * code tables, and the save keys. Initialize asks for the keys, codes and wallet in that order,
 * while the price tables are fetched again at every price update.
 */
#include "playfield/sockets/SlotManager.h"

#include "core/config/GameConfigs.h"
#include "playfield/sockets/SlotServices.h"
#include "platform/log/Log.h"

PlayerWallet* SlotManager::GetPlayerWallet() {
    PlayerWallet* wallet = SlotServices::Instance != nullptr ? SlotServices::Instance->MoneyWallet() : nullptr;
    if (wallet == nullptr) Platform::Log::Error("SlotManager: no money wallet; money sockets cannot be bought");
    return wallet;
}

// Must return by value: without a configuration the table comes from a temporary GameConfigs that
// ends with the return statement.
std::vector<int> SlotManager::SoftCurrencyPurchaseAmounts() const {
    const GameConfigs* c = GameConfigs::Instance;
    return c != nullptr ? c->SlotPurchaseAmounts : GameConfigs().SlotPurchaseAmounts;
}

std::vector<int> SlotManager::GoldCurrencyPurchaseAmounts() const {
    const GameConfigs* c = GameConfigs::Instance;
    return c != nullptr ? c->SlotGoldCurrencyPurchaseAmounts : GameConfigs().SlotGoldCurrencyPurchaseAmounts;
}

std::vector<int> SlotManager::PurchaseTypes() const {
    const GameConfigs* c = GameConfigs::Instance;
    return c != nullptr ? c->SlotPurchaseTypes : GameConfigs().SlotPurchaseTypes;
}

void SlotManager::OnPrepareDataManager(std::string& dataKey, std::string& acquiredKey) {
    dataKey = DataKey;
    acquiredKey = AcquiredKey;
}
