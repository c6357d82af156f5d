/*
 * Declares a perk that differs from the other duration perks in its config fields, key, texts and
 * sort place; storing and gating are left to the base classes.
 */
#pragma once
// SideRewardedMoneyVaultItem ("Briefcase"): seconds added to the money boost's claimed duration
// (SideRewardedMoneyVaultItemExtraSeconds).
#include "economy/vault/VaultItemBase.h"

class SideRewardedMoneyVaultItem : public VaultItemBase {
public:
    SideRewardedMoneyVaultItem();

    std::string Name() const override { return "Briefcase"; }
    // The view points at a string literal, so it stays valid after the object is gone.
    std::string_view Key() const override { return "SideRewardedMoneyVaultItem"; }
    int Priority() const override { return 1; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "2x Money Duration"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
