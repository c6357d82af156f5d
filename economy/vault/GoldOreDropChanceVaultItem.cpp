#include "economy/vault/GoldOreDropChanceVaultItem.h"

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"

int GoldOreDropChanceVaultItem::MaxLevel() const {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->GoldOreChanceVaultItemMaxLevel : 1;
}

int GoldOreDropChanceVaultItem::GameValueIntForLevel(int level) const {
    if (GameConfigs::Instance == nullptr || GameConfigs::Instance->GoldOreChanceVaultItemExtraChance.empty()) return 0;
    return GenericUtilities::GetContinousData(std::span<const int>(GameConfigs::Instance->GoldOreChanceVaultItemExtraChance),
                                              level > 0 ? level - 1 : 0);
}

std::span<const int> GoldOreDropChanceVaultItem::GoldPriceTable() const {
    if (GameConfigs::Instance == nullptr) return {};
    return GameConfigs::Instance->GoldOreChanceVaultItemPriceList;
}
