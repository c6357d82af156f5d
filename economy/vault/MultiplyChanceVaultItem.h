#pragma once
// MultiplyChanceVaultItem ("Abacus"): percentage points added to the multiplication chance of the add-number and random
// add-number buttons (MultiplyChanceVaultItemExtraChance).
#include "economy/vault/VaultItemBase.h"

class MultiplyChanceVaultItem : public VaultItemBase {
public:
    MultiplyChanceVaultItem();

    std::string Name() const override { return "Abacus"; }
    std::string_view Key() const override { return "MultiplyChanceVaultItem"; }
    int Priority() const override { return 0; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "Multiply Bumper Drop Chance"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
