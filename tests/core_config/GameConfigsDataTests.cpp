// The shipped configuration assets: they load cleanly, hold every field, and the tables the
// authored data supplies (where the record has no default) are filled and rise sensibly.
#include "core/config/ConfigFile.h"
#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"
#include "platform/log/Log.h"
#include "tests/core_config/ConfigTestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <variant>
#include <vector>

using Platform::FieldInfo;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Tells whether a field value is an empty text or an empty list. Kinds without empty(), such as
// numbers and flags, count as filled even at 0 or false, so a zero default is not treated as
// something the asset must supply.
bool IsEmptyValue(const Platform::FieldValue& value) {
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v.empty();
            } else if constexpr (requires { v.empty(); }) {
                return v.empty();
            } else {
                return false;
            }
        },
        value);
}

// Checks for a strict rise: {1, 2, 2} fails at index 2. Starting at 1 lets an empty list skip the
// loop, so minLength is what catches a table that was not filled. A failure is recorded and the
// remaining pairs are still checked.
template <class T>
void ExpectRising(const std::vector<T>& list, const char* name, std::size_t minLength) {
    EXPECT_GE(list.size(), minLength) << name;
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1], list[i]) << name << " at " << i;
}

// Prices grow geometrically, by 1.15 to 1.6 per step (within rounding).
void ExpectPriceGrowth(const std::vector<int>& list, const char* name, std::size_t minLength) {
    ExpectRising(list, name, minLength);
    for (std::size_t i = 1; i < list.size(); ++i) {
        // The cast comes before the division, since 15 / 10 in integers would give 1 instead of
        // 1.5. The limits are a little wider than the growth named above because whole-number
        // prices round: a step from 10 to 12 gives 1.2 and passes, 10 to 17 gives 1.7 and fails.
        const double ratio = static_cast<double>(list[i]) / list[i - 1];
        EXPECT_GE(ratio, 1.1) << name << " at " << i;
        EXPECT_LE(ratio, 1.65) << name << " at " << i;
    }
}

// Loads the shipped file afresh for each test. The outcome is stored, not asserted, so a failed
// load is reported by LoadsCleanlyWithEveryField while the other tests go on to check whatever
// values the record then has.
class ShippedGameConfigs : public ::testing::Test {
protected:
    void SetUp() override {
        // The capture ends with SetUp, so its counts are copied into members for the tests to
        // read.
        LogCapture log;
        loaded = GameConfigs::LoadFromFile(config, DataFilePath("GameConfigs.json"));
        errors = log.Count(LogLevel::Error);
        warnings = log.Count(LogLevel::Warning);
    }
    GameConfigs config;
    bool loaded = false;
    int errors = 0;
    int warnings = 0;
};

TEST_F(ShippedGameConfigs, LoadsCleanlyWithEveryField) {
    EXPECT_TRUE(loaded);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(warnings, 0); // no unknown keys

    nlohmann::json data;
    // The raw JSON is read again because the loaded record cannot show a missing key: the loader
    // fills such a field with its default.
    ASSERT_TRUE(ConfigFile::Read(DataFilePath("GameConfigs.json"), "GameConfigs", data));
    std::set<std::string> keys;
    for (auto it = data.begin(); it != data.end(); ++it) keys.insert(it.key());
    for (const FieldInfo& field : GameConfigs::Fields()) EXPECT_EQ(keys.count(field.Name), 1u) << field.Name;
    // Together with the loop above, equal counts make the two sets of names the same: no field
    // lacks a key and no key lacks a field.
    EXPECT_EQ(keys.size(), GameConfigs::Fields().Count());
}

TEST_F(ShippedGameConfigs, EveryFieldWithoutADefaultHasAValue) {
    // Fields whose default is an empty list or text are supplied by the asset, except the ones
    // that are meant to start empty.
    const std::set<std::string> emptyByDesign{"ShopDisabledBundleIDs"};
    int supplied = 0;
    for (const FieldInfo& field : GameConfigs::Fields()) {
        // The default decides whether a field belongs here. One with a filled default is skipped,
        // since the record works without the asset's value.
        if (!IsEmptyValue(field.Default) || emptyByDesign.count(field.Name) != 0) continue;
        ++supplied;
        EXPECT_FALSE(IsEmptyValue(GameConfigs::Fields().Get(config, field))) << field.Name;
    }
    // Pins how many fields depend on the asset. Adding a field with an empty default, or giving
    // one of these a default, changes the number and has to be matched here.
    EXPECT_EQ(supplied, 79);
}

// The orders must match exactly, while the per-map tables have a minimum length and may grow. The
// material minimum follows from the last symbol index: starting at 7, four classes take indexes 7
// to 10, which needs 11 entries.
TEST_F(ShippedGameConfigs, MapOrdersAndPerMapTables) {
    EXPECT_EQ(config.LevelOrder, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(config.BonusLevelOrder, (std::vector<int>{1001, 1002, 1003, 1004}));
    ExpectPriceGrowth(config.LevelUpPriceMultiplier, "LevelUpPriceMultiplier", 6);
    ExpectRising(config.NextMapIAPCurrencyRewards, "NextMapIAPCurrencyRewards", 6);
    ExpectRising(config.SoftCurrencyPriceMultiplierPerLevel, "SoftCurrencyPriceMultiplierPerLevel", 4);
    // Materials: four quantity classes from the map's money symbol onward (symbol index up to 7).
    EXPECT_GE(config.bumperMaterials.size(), 11u);
    EXPECT_GE(config.substractionBumperMaterials.size(), 2u);
    EXPECT_GE(config.divisionBumperMaterials.size(), 2u);
}

TEST_F(ShippedGameConfigs, PriceTablesRise) {
    ExpectPriceGrowth(config.AddNumberButtonPriceMultiplier, "AddNumberButtonPriceMultiplier", 20);
    ExpectPriceGrowth(config.NumberLevelUpgradePriceMultiplier, "NumberLevelUpgradePriceMultiplier", 20);
    ExpectPriceGrowth(config.RateOfFireUpgradePriceMultiplier, "RateOfFireUpgradePriceMultiplier", 10);
    ExpectPriceGrowth(config.RateOfFireUpgradeGoldPriceMultiplier, "RateOfFireUpgradeGoldPriceMultiplier", 10);
    ExpectPriceGrowth(config.OfflineIncomeUpgradePriceMultiplier, "OfflineIncomeUpgradePriceMultiplier", 10);
    ExpectPriceGrowth(config.MineAddNumberButtonPriceMultiplier, "MineAddNumberButtonPriceMultiplier", 20);
    ExpectPriceGrowth(config.MineEventRateOfFireUpgradePriceMultiplier, "MineEventRateOfFireUpgradePriceMultiplier",
                      10);
    ExpectPriceGrowth(config.AddWheelButtonPriceMultiplier, "AddWheelButtonPriceMultiplier", 20);
    // Checked for a rise alone, with no limit on the size of a step.
    ExpectRising(config.VaultNewUnlockPriceList, "VaultNewUnlockPriceList", 8);
    // Every vault perk has a price and a value for each of its levels.
    const std::vector<std::pair<const std::vector<int>*, int>> perks{
        {&config.MultiplyChanceVaultItemPriceList, config.MultiplyChanceVaultItemMaxLevel},
        {&config.OfflineEarningHourVaultItemPriceList, config.OfflineEarningHourVaultItemMaxLevel},
        {&config.OfflineEarningAmountVaultItemPriceList, config.OfflineEarningAmountVaultItemMaxLevel},
        {&config.GoldOreChanceVaultItemPriceList, config.GoldOreChanceVaultItemMaxLevel},
        {&config.SideRewardedStartCountVaultItemPriceList, config.SideRewardedStartCountVaultItemMaxLevel},
        {&config.SideRewardedSpeedVaultItemPriceList, config.SideRewardedSpeedVaultItemMaxLevel},
        {&config.SideRewardedAutoTapVaultItemPriceList, config.SideRewardedAutoTapVaultItemMaxLevel},
        {&config.SideRewardedMoneyVaultItemPriceList, config.SideRewardedMoneyVaultItemMaxLevel},
        {&config.AddNumberValueVaultItemPriceList, config.AddNumberValueVaultItemMaxLevel},
        {&config.AddWheelValueVaultItemPriceList, config.AddWheelValueVaultItemMaxLevel},
    };
    // The perk's own maximum level is the minimum length of its price list, so raising a maximum
    // in the asset without adding prices fails here. The pairs hold pointers into config, so no
    // list is copied.
    for (const auto& [prices, maxLevel] : perks) {
        ExpectPriceGrowth(*prices, "vault perk prices", static_cast<std::size_t>(maxLevel));
    }
    ExpectRising(config.MultiplyChanceVaultItemExtraChance, "MultiplyChanceVaultItemExtraChance", 10);
    ExpectRising(config.AddNumberValueVaultItemChances, "AddNumberValueVaultItemChances", 10);
}

TEST_F(ShippedGameConfigs, NumberAndUpgradeValueTablesRise) {
    ExpectRising(config.AddOperationNumbersList, "AddOperationNumbersList", 12);
    EXPECT_EQ(config.AddOperationNumbersList.front(), 1.f);
    ExpectRising(config.MultiplyOperationNumbersList, "MultiplyOperationNumbersList", 12);
    // A factor of 1 would leave a number unchanged, so the first multiplier must already be above
    // it.
    EXPECT_GT(config.MultiplyOperationNumbersList.front(), 1.f);
    ExpectRising(config.NumberLevelUpgradeMultipliers, "NumberLevelUpgradeMultipliers", 20);
    EXPECT_EQ(config.NumberLevelUpgradeMultipliers.front(), 1);
    ExpectRising(config.RateOfFireUpgradeMultipliers, "RateOfFireUpgradeMultipliers", 10);
    EXPECT_EQ(config.RateOfFireUpgradeMultipliers.front(), 1.f);
    // The list rises, so its last entry is the largest and checking it bounds the whole table.
    EXPECT_LE(config.RateOfFireUpgradeMultipliers.back(), config.FaucetMaxAnimatorSpeed);
    ExpectRising(config.MineLiveEventAddOperationNumbersList, "MineLiveEventAddOperationNumbersList", 12);
    ExpectRising(config.MineLiveEventMultiplyDisplayList, "MineLiveEventMultiplyDisplayList", 12);
    ExpectRising(config.WheelSystemWheelLevelValues, "WheelSystemWheelLevelValues", 12);
    // The minimum follows the gem names, so a gem added by name needs a value as well.
    ExpectRising(config.MineGemValues, "MineGemValues", config.MineLiveEventGemNames.size());
    ExpectRising(config.GiftBoxCollisionCount, "GiftBoxCollisionCount", 5);
}

TEST_F(ShippedGameConfigs, TextTablesAndAssetNamesRead) {
    // Parsing fills a table inside the record, so it runs on a copy. The capture starts after the
    // load and counts the parser's lines alone.
    GameConfigs parsed = config;
    LogCapture log;
    parsed.ParseLevelBasedSlotPurchaseTypes();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(parsed.LevelBasedSlotPurchaseTypes.empty());

    // The money-transfer table: limit and multiplier pairs joined by "_".
    std::vector<std::string> pieces;
    std::string piece;
    // The added "_" closes the last piece: "10_2" is read as "10_2_" and gives "10" and "2".
    // Without it the final multiplier would stay in piece and the count would be odd.
    for (char c : config.NextMapMultiplierDataForTransferedMoney + "_") {
        if (c == '_') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    EXPECT_EQ(pieces.size() % 2, 0u);
    // A doubled separator, as in "10__2", shows up here as an empty piece.
    for (const std::string& p : pieces) EXPECT_FALSE(p.empty());

    for (const std::string* sound : {&config.mergeSound, &config.pinSound, &config.bumperSound, &config.buttonSound,
                                     &config.wrongActionSound, &config.TrashSound, &config.SlotUnlockSound}) {
        // rfind with position 0 can match only at the start, so this is a prefix test and not a
        // search through the whole name.
        EXPECT_EQ(sound->rfind("Sounds/", 0), 0u) << *sound;
    }
}

TEST(ShippedSpecialEditorConfigs, LoadsCleanlyAtTheDefaults) {
    SpecialEditorConfigs config;
    // Moved off its default so that the comparison below also shows the load replaced the old
    // value.
    config.gravity = 1.f;
    LogCapture log;
    EXPECT_TRUE(SpecialEditorConfigs::LoadFromFile(config, DataFilePath("SpecialEditorConfigs.json")));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    const SpecialEditorConfigs defaults;
    for (const FieldInfo& field : SpecialEditorConfigs::Fields()) {
        const auto& table = SpecialEditorConfigs::Fields();
        // Compares values, not keys: a field left out of this file would also pass, because
        // loading gives it the default.
        EXPECT_EQ(table.Get(config, field), table.Get(defaults, field)) << field.Name;
    }
}

} // namespace
