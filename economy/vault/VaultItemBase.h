#pragma once
// VaultItemBase: a permanent perk bought with gold in the vault. It is an upgrade item (level
// under its class name, default 1) with an acquired flag under that name + "_AcquiredState"
// and a maximum level; its values are 0 until it is acquired, and it is never opened by an
// advertisement. Two objects of one perk exist (the vault's and the upgrades controller's):
// both read the same stored level and flag, and each raises only its own events.
//
// A perk reads its price list and value table at level - 1 with the whole-number table rule
// (continued in a straight line past the end); its money price carries the map's money
// multiplier and is paid in gold by the vault. The texts are those of the vault's detail popup.
#include <string>

#include "economy/upgrades/UpgradeItemBase.h"
#include "platform/events/Event.h"

class VaultItemBase : public UpgradeItemBase {
public:
    explicit VaultItemBase(std::string savePrefKey);

    // SavePrefKey() + "_AcquiredState".
    const std::string& AcquiredSavePrefKey() const { return _acquiredSavePrefKey; }
    // (item, acquired as read back from the store)
    Platform::Event<VaultItemBase*, bool> OnAcquiredStateChanged;

    // --- Per perk.
    virtual int MaxLevel() const = 0;
    virtual std::string GetDescriptionText() const = 0;
    virtual std::string GetUpgradeTitle() const = 0;
    // The value text at the stored level and one level higher (the popup's before and after).
    std::string GetPreValueText() const { return GetValueTextForLevel(Level()); }
    std::string GetPostValueText() const;

    // The stored flag is above 0.
    bool IsAcquired() const;
    // Level() >= MaxLevel().
    bool MaxLevelReached() const { return Level() >= MaxLevel(); }
    // Stores 1 under AcquiredSavePrefKey, then raises OnAcquiredStateChanged with the flag read
    // back (when it has subscribers).
    void SetAsAcquired();

    bool RewardedOpen() const override { return false; }
    float GameValueFloat() const override;
    int GameValueInt() const override;
    std::string GetBackgroundSprite() const override { return {}; }
    std::string GetPriceText(int price) const override { return GoldPriceTextOf(price); }
    std::string GetGoldPriceText(int price) const override { return GoldPriceTextOf(price); }

protected:
    // The value text the perk would show at level (acquired or not).
    virtual std::string GetValueTextForLevel(int level) const = 0;
    // The int value table at level - 1 as a float (an empty table: 0, said once).
    static float PerkValue(std::span<const int> table, int level, std::string_view tableName);
    // "<b>" + text + "</b>".
    static std::string Bold(const std::string& text);
    // A float in the general invariant format followed by suffix ("15 secs", "22.5%").
    static std::string FloatText(float value, std::string_view suffix);

private:
    std::string _acquiredSavePrefKey;
};
