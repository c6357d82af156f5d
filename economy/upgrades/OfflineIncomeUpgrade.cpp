#include "economy/upgrades/OfflineIncomeUpgrade.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"

bool OfflineIncomeUpgrade::RewardedOpen() const {
    return GameConfigs::Instance != nullptr && GameConfigs::Instance->EnabledRewardedForOfflineIncomeUpgrade;
}

float OfflineIncomeUpgrade::GameValueFloatForLevel(int level) const {
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr || configs->OfflineIncomePercentageUpgradeMultipliers.empty()) return 1.f;
    return GenericUtilities::GetContinousData(
        std::span<const float>(configs->OfflineIncomePercentageUpgradeMultipliers), level > 0 ? level - 1 : 0);
}

int OfflineIncomeUpgrade::GameValueIntForLevel(int level) const {
    const float value = GameValueFloatForLevel(level);
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483648.f, 2147483520.f));
}

std::span<const int> OfflineIncomeUpgrade::PriceTable() const {
    if (GameConfigs::Instance == nullptr) return {};
    return GameConfigs::Instance->OfflineIncomeUpgradePriceMultiplier;
}
