#include "economy/upgrades/RateOfFireUpgrade.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"

bool RateOfFireUpgrade::RewardedOpen() const {
    return GameConfigs::Instance != nullptr && GameConfigs::Instance->EnabledRewardedForSpeedUpgrade;
}

float RateOfFireUpgrade::GameValueFloatForLevel(int level) const {
    const GameConfigs* configs = GameConfigs::Instance;
    // Without a table the spouts keep their own speed.
    if (configs == nullptr || configs->RateOfFireUpgradeMultipliers.empty()) return 1.f;
    const float value = GenericUtilities::GetContinousData(std::span<const float>(configs->RateOfFireUpgradeMultipliers),
                                                           level > 0 ? level - 1 : 0);
    return std::min(value, configs->FaucetMaxAnimatorSpeed);
}

int RateOfFireUpgrade::GameValueIntForLevel(int level) const {
    const float value = GameValueFloatForLevel(level);
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483648.f, 2147483520.f));
}

std::span<const int> RateOfFireUpgrade::PriceTable() const {
    if (GameConfigs::Instance == nullptr) return {};
    return GameConfigs::Instance->RateOfFireUpgradePriceMultiplier;
}

std::span<const int> RateOfFireUpgrade::GoldPriceTable() const {
    if (GameConfigs::Instance == nullptr) return {};
    return GameConfigs::Instance->RateOfFireUpgradeGoldPriceMultiplier;
}
