/*
 * Declares a perk measured in an amount of income, not in percent or seconds; the per-level
 * methods answer whether or not it has been acquired.
 */
#pragma once
// OfflineEarningAmountVaultItem ("Calculator"): added to the offline income's cap while the vault is on
// (OfflineEarningAmountVaultItemExtraEarnableAmounts).
#include "economy/vault/VaultItemBase.h"

class OfflineEarningAmountVaultItem : public VaultItemBase {
public:
    OfflineEarningAmountVaultItem();

    std::string Name() const override { return "Calculator"; }
    std::string_view Key() const override { return "OfflineEarningAmountVaultItem"; }
    int Priority() const override { return 8; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    // The extra on top of the base cap, not the cap itself.
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "Offline Income Max Amount"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
