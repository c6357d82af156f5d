/*
 * Declares a duration perk made of overrides alone: it adds no fields, and what lasts between
 * calls is kept by the base classes under its save key.
 */
#pragma once
// SideRewardedSpeedVaultItem ("Speedometer"): seconds added to the speed boost's claimed duration
// (SideRewardedSpeedVaultItemExtraSeconds).
#include "economy/vault/VaultItemBase.h"

class SideRewardedSpeedVaultItem : public VaultItemBase {
public:
    SideRewardedSpeedVaultItem();

    std::string Name() const override { return "Speedometer"; }
    std::string_view Key() const override { return "SideRewardedSpeedVaultItem"; }
    // The highest number among the vault perks, so it sorts last of them.
    int Priority() const override { return 9; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "2x Speed Duration"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
