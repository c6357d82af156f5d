/*
 * Declares a perk that supplies its own names, sort place, prices and values, while the stored
 * level, the acquired flag and the price texts stay in the base classes.
 */
#pragma once
// GoldOreDropChanceVaultItem ("Pickaxe"): percentage points added to the spouts' gold-ore chance at every drop
// (GoldOreChanceVaultItemExtraChance).
#include "economy/vault/VaultItemBase.h"

class GoldOreDropChanceVaultItem : public VaultItemBase {
public:
    GoldOreDropChanceVaultItem();

    std::string Name() const override { return "Pickaxe"; }
    std::string_view Key() const override { return "GoldOreDropChanceVaultItem"; }
    // Sorts after the vault perk with 1 and before the one with 3; no two vault perks share a
    // number.
    int Priority() const override { return 2; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "Gold Ore Drop Chance"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
