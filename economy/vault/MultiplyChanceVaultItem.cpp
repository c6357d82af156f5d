#include "economy/vault/MultiplyChanceVaultItem.h"

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"

int MultiplyChanceVaultItem::MaxLevel() const {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->MultiplyChanceVaultItemMaxLevel : 1;
}

int MultiplyChanceVaultItem::GameValueIntForLevel(int level) const {
    if (GameConfigs::Instance == nullptr || GameConfigs::Instance->MultiplyChanceVaultItemExtraChance.empty()) return 0;
    return GenericUtilities::GetContinousData(std::span<const int>(GameConfigs::Instance->MultiplyChanceVaultItemExtraChance),
                                              level > 0 ? level - 1 : 0);
}

std::span<const int> MultiplyChanceVaultItem::GoldPriceTable() const {
    if (GameConfigs::Instance == nullptr) return {};
    return GameConfigs::Instance->MultiplyChanceVaultItemPriceList;
}
