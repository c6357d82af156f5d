#pragma once
// GoldOreDropChanceVaultItem: extra gold-ore chance in percent (GoldOreChanceVaultItemExtraChance).
#include "economy/vault/VaultItemBase.h"

class GoldOreDropChanceVaultItem : public VaultItemBase {
public:
    GoldOreDropChanceVaultItem() : VaultItemBase("GoldOreDropChanceVaultItem") {}
    std::string_view Key() const override { return "GoldOreDropChanceVaultItem"; }
    int Priority() const override { return 0; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    int GetGoldPriceForLevel(int level) const override { return GetPriceForLevel(level); }
    float GetGameValueForLevel(int level) const override;
};
