/*
 * Declares a perk whose value and text use different units: minutes for game code, hours for the
 * popup.
 */
#pragma once
// OfflineEarningHourVaultItem ("Hourglass"): minutes added to the longest time away the offline income pays for
// (OfflineEarningHourVaultItemExtraMinutes).
#include "economy/vault/VaultItemBase.h"

class OfflineEarningHourVaultItem : public VaultItemBase {
public:
    OfflineEarningHourVaultItem();

    std::string Name() const override { return "Hourglass"; }
    std::string_view Key() const override { return "OfflineEarningHourVaultItem"; }
    // Places it between the vault perks with 3 and 5 in the controller's ascending order.
    int Priority() const override { return 4; }
    int MaxLevel() const override;
    std::string GetIconSprite() const override;
    int GetPriceForLevel(int level) const override;
    // Extra minutes for the level, before the config's base is added.
    float GetGameValueForLevel(int level) const override;
    std::string GetDescriptionText() const override;
    std::string GetUpgradeTitle() const override { return "Max Offline Income Hour"; }

protected:
    std::string GetValueTextForLevel(int level) const override;
};
