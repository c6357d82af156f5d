#pragma once
// UpgradeItemBase: a level-based improvement the player buys one level at a time. Its level
// lives only in the settings store under SavePrefKey (the concrete class's name; absent: level
// 1), so two objects of one kind always agree. Prices and effects come from the kind's
// per-level tables, read at level - 1 and continued in a straight line past their last entry.
// The money price carries the map's money multiplier and the gold price the gold multiplier
// of the game manager (single-precision product, rounded half to even).
//
// A kind answers the abstract operations below and registers itself with the type registry
// (PLATFORM_REGISTER_TYPE(Kind, UpgradeItemBase)); the upgrades controller creates one object
// of every registered kind. Buying is the game manager's (TryUpgradeItem pays, then calls
// ApplyUpgradeOneLevel).
#include <span>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

class UpgradeItemBase {
public:
    // The most a price or an integer value reaches (2147483647 itself means "too much").
    static constexpr int SaturatedValue = 2147483646;

    explicit UpgradeItemBase(std::string savePrefKey);
    UpgradeItemBase(const UpgradeItemBase&) = delete;
    UpgradeItemBase& operator=(const UpgradeItemBase&) = delete;
    virtual ~UpgradeItemBase() = default;

    // The settings-store key of the level: the concrete class's name ("RateOfFireUpgrade").
    const std::string& SavePrefKey() const { return _savePrefKey; }
    // (item, level as stored after the upgrade)
    Platform::Event<UpgradeItemBase*, int> OnUpgraded;

    // --- Per kind.
    // The title shown on the upgrade's card.
    virtual std::string Name() const = 0;
    // Transaction source and analytics origin ("Upgrade_" + Key).
    virtual std::string_view Key() const = 0;
    // Sort key of the controller's list; below 0 keeps the kind out of the upgrades strip.
    virtual int Priority() const = 0;
    // A level may also be bought by watching a rewarded advertisement.
    virtual bool RewardedOpen() const = 0;
    // The effect at the stored level.
    virtual float GameValueFloat() const;
    // The same widened and brought to the nearest integer, ties to even (NaN reads 0,
    // saturated at SaturatedValue).
    virtual int GameValueInt() const;
    // The names of the icon and of its background (configuration asset names; the screens
    // draw them).
    virtual std::string GetIconSprite() const = 0;
    virtual std::string GetBackgroundSprite() const = 0;
    // The money price of the next level when at level (no multiplier).
    virtual int GetPriceForLevel(int level) const = 0;
    // The gold price of the next level when at level; -1: the kind has no gold price.
    virtual int GetGoldPriceForLevel(int level) const { return -1; }
    virtual std::string GetPriceText(int price) const = 0;
    virtual std::string GetGoldPriceText(int price) const = 0;
    virtual float GetGameValueForLevel(int level) const = 0;
    // A second effect (0 unless the kind has one).
    virtual float GetGameValueForLevelSecondary(int level) const { return 0.f; }

    // --- Level, prices and values.
    // The stored level; a stored value outside 1 .. GenericUtilities::MaxStoredLevel is said
    // once and mended in the store.
    int Level() const;
    // Stores the level (no event).
    void SetLevel(int level);
    // The table price at the stored level times the map's money multiplier: the product in
    // single precision, widened and rounded half to even, saturated at SaturatedValue, NaN 0.
    // A price the table cannot give stays unbuyable (GenericUtilities::UnbuyablePrice).
    int Price() const;
    // The same with the gold multiplier; negative for a kind without a gold price (every gold
    // wallet refuses it).
    int GoldPrice() const;
    std::string PriceText() const { return GetPriceText(Price()); }
    std::string GoldPriceText() const { return GetGoldPriceText(GoldPrice()); }
    float GameValueSecondaryFloat() const { return GetGameValueForLevelSecondary(Level()); }
    int GameValueSecondaryInt() const { return RoundToInt(GameValueSecondaryFloat()); }
    std::string Icon() const { return GetIconSprite(); }
    std::string Background() const { return GetBackgroundSprite(); }

    // Stores level + 1 (at most the highest storable level) and raises OnUpgraded with the
    // level as stored. Pays nothing: the caller has paid.
    void ApplyUpgradeOneLevel();
    // Stores level 1; raises nothing.
    void ResetSaveData();

    // The table's entry at index, continued past its end (int: saturating, never wrapping).
    static int GetContinousData(std::span<const int> table, int index);
    static float GetContinousData(std::span<const float> table, int index);
    // A value widened to double and brought to the nearest integer, ties to even; NaN 0,
    // saturated at SaturatedValue (and at the 32-bit minimum).
    static int RoundToInt(double value);
    // multiplier x table price in single precision, widened, rounded half to even and
    // saturated; an unbuyable table price stays unbuyable.
    static int ScaledPrice(int tablePrice, float multiplier);

protected:
    // The price at level - 1 of a price table; an empty table (one error line per table
    // name) gives GenericUtilities::UnbuyablePrice: never a free level.
    static int TablePrice(std::span<const int> table, int level, std::string_view tableName);
    // The value at level - 1 of a value table; an empty table gives neutral, with one error
    // line per table name.
    static float TableValue(std::span<const float> table, int level, float neutral, std::string_view tableName);
    static float TableValue(std::span<const int> table, int level, float neutral, std::string_view tableName);
    // The money, gold and mine-money amount texts with the wallet's icon after the amount.
    static std::string MoneyPriceText(int price);
    static std::string GoldPriceTextOf(int price);

private:
    std::string _savePrefKey;
};
