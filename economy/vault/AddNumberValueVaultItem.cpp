#include "economy/vault/AddNumberValueVaultItem.h"

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"

int AddNumberValueVaultItem::MaxLevel() const {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->AddNumberValueVaultItemMaxLevel : 1;
}

int AddNumberValueVaultItem::GameValueIntForLevel(int level) const {
    if (GameConfigs::Instance == nullptr || GameConfigs::Instance->AddNumberValueVaultItemChances.empty()) return 0;
    return GenericUtilities::GetContinousData(std::span<const int>(GameConfigs::Instance->AddNumberValueVaultItemChances),
                                              level > 0 ? level - 1 : 0);
}

std::span<const int> AddNumberValueVaultItem::GoldPriceTable() const {
    if (GameConfigs::Instance == nullptr) return {};
    return GameConfigs::Instance->AddNumberValueVaultItemPriceList;
}
