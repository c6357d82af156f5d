/*
 * Builds each wallet from its key, starting amount, icon and camera. The money and gold amounts
 * are read from the published configuration at the moment of creation, so it must be published
 * first; one published later does not change the amount already handed over.
 */
#include "core/wallet/CurrencyWallets.h"

#include <string>
#include <utility>

#include "core/config/GameConfigs.h"
#include "platform/log/Log.h"

int32_t CurrencyWallets::StartingMoney() {
    // A missing configuration is not fatal: the wallet is still made, with 0 as its starting
    // amount.
    if (GameConfigs::Instance == nullptr) {
        Platform::Log::Error("CurrencyWallets: no GameConfigs published; the money wallet starts at 0.");
        return 0;
    }
    return GameConfigs::Instance->StartingMoney;
}

int32_t CurrencyWallets::StartingIAPMoney() {
    if (GameConfigs::Instance == nullptr) {
        Platform::Log::Error("CurrencyWallets: no GameConfigs published; the gold wallet starts at 0.");
        return 0;
    }
    return GameConfigs::Instance->StartingIAPMoney;
}

// Money is the one currency created with the flag set to true; gold and mine money pass false.
std::unique_ptr<PlayerWallet> CurrencyWallets::CreateMoneyWallet(GameCamera gameCamera) {
    return std::make_unique<PlayerWallet>(std::string(MoneyKey), StartingMoney(), MoneyIconIndex, true,
                                          std::move(gameCamera));
}

std::unique_ptr<PlayerWallet> CurrencyWallets::CreateGoldWallet(GameCamera gameCamera) {
    return std::make_unique<PlayerWallet>(std::string(GoldKey), StartingIAPMoney(), GoldIconIndex, false,
                                          std::move(gameCamera));
}

// The starting amount is a constant here, so this wallet can be made before any configuration is
// published.
std::unique_ptr<PlayerWallet> CurrencyWallets::CreateMineMoneyWallet(GameCamera camera) {
    return std::make_unique<PlayerWallet>(std::string(MineMoneyKey), MineMoneyInitialAmount, MineMoneyIconIndex, false,
                                          std::move(camera));
}
