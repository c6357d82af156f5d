#include "economy/upgrades/NumberLevelUpgrade.h"

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"

bool NumberLevelUpgrade::RewardedOpen() const {
    return GameConfigs::Instance != nullptr && GameConfigs::Instance->EnableRewardedForStartCountUpgrade;
}

int NumberLevelUpgrade::GameValueIntForLevel(int level) const {
    // Without a table every ball starts at 1.
    if (GameConfigs::Instance == nullptr || GameConfigs::Instance->NumberLevelUpgradeMultipliers.empty()) return 1;
    return GenericUtilities::GetContinousData(std::span<const int>(GameConfigs::Instance->NumberLevelUpgradeMultipliers),
                                              level > 0 ? level - 1 : 0);
}

std::span<const int> NumberLevelUpgrade::PriceTable() const {
    if (GameConfigs::Instance == nullptr) return {};
    return GameConfigs::Instance->NumberLevelUpgradePriceMultiplier;
}
