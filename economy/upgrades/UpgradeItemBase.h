#pragma once
// UpgradeItemBase: a level-based upgrade bought with money (or gold, or a rewarded
// advertisement). Its level lives only in the settings store under the kind's key (default 1);
// prices and values come from the kind's tables, indexed by level - 1 and read past their end
// by the table-continuation rule. The money price carries the map's money multiplier and the
// gold price the gold multiplier of the game manager.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

class UpgradeItemBase {
public:
    virtual ~UpgradeItemBase() = default;

    // --- Per kind.
    // Settings-store key of the level and transaction source (the kind's class name).
    virtual std::string_view Key() const = 0;
    virtual int Priority() const = 0;
    // The item may be upgraded by watching a rewarded advertisement instead of paying.
    virtual bool RewardedOpen() const { return false; }
    virtual std::string Name() const { return std::string(Key()); }

    // --- Level and prices.
    // The stored level; a stored value below 1 reads as 1.
    int Level() const;
    // Money price of the next level: the table price at the stored level times the map's
    // money multiplier, rounded half to even, saturated to the 32-bit range.
    int Price() const;
    // Gold price of the next level times the gold multiplier, rounded and saturated the same way.
    int GoldPrice() const;
    // The table price of a level (no multiplier); 0 when the kind has no price table.
    int GetPriceForLevel(int level) const;
    int GetGoldPriceForLevel(int level) const;

    // --- Values at the stored level.
    virtual float GameValueFloat() const { return GameValueFloatForLevel(Level()); }
    virtual int GameValueInt() const { return GameValueIntForLevel(Level()); }
    virtual float GameValueFloatForLevel(int level) const { return static_cast<float>(GameValueIntForLevel(level)); }
    virtual int GameValueIntForLevel(int level) const { return 0; }

    // Stores level + 1 (saturating) and raises OnUpgraded with the stored level.
    void ApplyUpgradeOneLevel();
    // Sets the stored level back to 1 (no event).
    void ResetSaveData();

    // (item, level as stored after the upgrade)
    Platform::Event<UpgradeItemBase*, int> OnUpgraded;

protected:
    // The kind's price tables; empty when it has none.
    virtual std::span<const int> PriceTable() const { return {}; }
    virtual std::span<const int> GoldPriceTable() const { return {}; }
};
