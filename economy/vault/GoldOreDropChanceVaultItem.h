#pragma once
// GoldOreDropChanceVaultItem: extra gold-ore chance in percent (GoldOreChanceVaultItemExtraChance).
#include "economy/vault/VaultItemBase.h"

class GoldOreDropChanceVaultItem : public VaultItemBase {
public:
    std::string_view Key() const override { return "GoldOreDropChanceVaultItem"; }
    int Priority() const override { return 0; }
    int MaxLevel() const override;
    int GameValueIntForLevel(int level) const override;

protected:
    std::span<const int> GoldPriceTable() const override;
};
