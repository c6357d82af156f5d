#pragma once
// CurrencyWallets: the game's three currency kinds (money, gold, mine money) with their
// settings-store keys, icons, initial amounts and symbol shift, and the wallets made from them.
// Money and gold take the camera rig's game camera, mine money the scene's main camera.
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/camera/GameCamera.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/wallet/PlayerWallet.h"

class CurrencyWallets {
public:
    // "PlayerCurrencyAmount", "PlayerIAPCurrencyAmountKey", "MinePlayerCurrencyAmount".
    static constexpr std::string_view MoneyKey = PlayerPrefKeys::PlayerCurrencyAmount;
    static constexpr std::string_view GoldKey = PlayerPrefKeys::PlayerIAPCurrencyAmount;
    static constexpr std::string_view MineMoneyKey = PlayerPrefKeys::MinePlayerCurrencyAmount;
    static constexpr int32_t MoneyIconIndex = 0;
    static constexpr int32_t MineMoneyIconIndex = 1;
    static constexpr int32_t GoldIconIndex = 2;
    static constexpr int32_t MineMoneyInitialAmount = 0;

    // Initial amounts come from GameConfigs::Instance (StartingMoney, StartingIAPMoney); 0
    // with an error line when no configuration is published.
    static std::unique_ptr<PlayerWallet> CreateMoneyWallet(GameCamera gameCamera);
    static std::unique_ptr<PlayerWallet> CreateGoldWallet(GameCamera gameCamera);
    // Uses the scene's main camera unless another is given.
    static std::unique_ptr<PlayerWallet> CreateMineMoneyWallet(GameCamera camera = GameCamera::Main());

    static int32_t StartingMoney();
    static int32_t StartingIAPMoney();
};
