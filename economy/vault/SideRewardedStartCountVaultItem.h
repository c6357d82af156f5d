/*
 * Declares a perk that adds time to a boost; code outside reaches its value text through
 * GetPreValueText and GetPostValueText, since the per-level text method is protected.
 */
#pragma once
// SideRewardedStartCountVaultItem ("Stonks"): seconds added to the start-count boost's claimed duration
// (SideRewardedStartCountVaultItemExtraSeconds).
#include "economy/vault/VaultItemBase.h"

class SideRewardedStartCountVaultItem : public VaultItemBase {
public:
    SideRewardedStartCountVaultItem();

    std::string Name() const override { return "Stonks"; }
    std::string_view Key() const override { return "SideRewardedStartCountVaultItem"; }
    // Sorts before the vault perks with 8 and 9.
    int Priority() const override { return 7; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "2x Start Count Duration"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
