// Remote values on GameConfigs: looked up by field name, applied once per record, discarded
// fields and skipped types untouched, lists as "_"-joined text, then the derived table parsed.
#include "core/config/GameConfigs.h"
#include "platform/registry/JsonRemoteValues.h"
#include "platform/log/Log.h"
#include "tests/core_config/HostileConfigValues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Platform::FieldInfo;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Answers every key with its default and records what was asked.
class RecordingSource : public Platform::RemoteSource {
public:
    // A set counts distinct keys, however often one is asked for. Its size therefore matches the
    // applied count only if no two applied fields share a key.
    std::set<std::string> Asked;

    // Saying yes to every key makes ApplyRemoteConfig go on to read each field it considers
    // remote, so the recorded keys are the full list of candidates.
    bool Has(std::string_view key) override {
        Asked.insert(std::string(key));
        return true;
    }
    // Each getter echoes the value it is handed, so applying this source has to leave a config
    // equal to a copy taken beforehand.
    bool GetBool(std::string_view, bool value) override { return value; }
    int GetInt(std::string_view, int value) override { return value; }
    int64_t GetLong(std::string_view, int64_t value) override { return value; }
    float GetFloat(std::string_view, float value) override { return value; }
    double GetDouble(std::string_view, double value) override { return value; }
    std::string GetText(std::string_view, const std::string& value) override { return value; }
};

// EXPECT is used because a gtest ASSERT needs a function returning void. A malformed literal is
// thus reported here, and the calling test still runs on with whatever was loaded.
Platform::JsonRemoteValues Values(std::string_view json) {
    Platform::JsonRemoteValues values;
    EXPECT_TRUE(values.LoadFromText(json, "test values"));
    return values;
}

// Pins which fields are open to remote values. Adding or removing such a field changes both counts
// below, so they have to be updated together.
TEST(GameConfigsRemote, LooksUpExactlyTheRemoteKeys) {
    GameConfigs config;
    const GameConfigs before = config;
    RecordingSource source;
    EXPECT_EQ(config.ApplyRemoteConfig(source), 370);
    EXPECT_EQ(source.Asked.size(), 370u);
    // The source would answer these keys too, so their absence shows that they are ruled out
    // before any lookup.
    for (const char* skipped : {"AutoRemoteConfig", "SaveDataVersion", "bumperMaterials", "EnableCursorImage",
                                "NumberLevelIcon", "mergeSound", "CurrencyType", "BumperFormType",
                                "ShopBundleBumperOperationTypes", "MagnetAttractionPowerMultiplierCurve"}) {
        EXPECT_EQ(source.Asked.count(skipped), 0u) << skipped;
    }
    // The key is the field name letter for letter, small first letters and odd spellings included.
    // Renaming a field therefore also changes its remote key.
    for (const char* asked : {"StartingMoney", "physicsGravity", "LevelOrder", "SoftCurrencyPriceMultiplierPerLevel",
                              "NextMapAchievementsPerLevel", "FauceAnimatorSpeedLimit", "RopeStrechingScaleFactor"}) {
        EXPECT_EQ(source.Asked.count(asked), 1u) << asked;
    }
    // Default answers change nothing.
    for (const FieldInfo& field : GameConfigs::Fields()) {
        // Comparing through the field table covers fields added later without touching this test.
        EXPECT_EQ(GameConfigs::Fields().Get(config, field), GameConfigs::Fields().Get(before, field)) << field.Name;
    }
}

TEST(GameConfigsRemote, AppliesValuesByNameOnceAndParsesTheOverrides) {
    GameConfigs config;
    // A value other than the default shows that the remote list replaces the old contents;
    // appending would leave the 5 in front.
    config.SoftCurrencyPriceMultiplierPerLevel = {5.f};
    // The first seven keys are open to remote values and the last seven are not, so the expected
    // result is 7 of 14.
    Platform::JsonRemoteValues remote = Values(R"({
        "StartingMoney": 500,
        "physicsGravity": "12.5",
        "EnableDebugConsole": true,
        "SoftCurrencyPriceMultiplierPerLevel": "1_1.1_1.2_1.3",
        "LevelOrder": [3, 2, 1],
        "NextMapAchievementsPerLevel": "1*5",
        "LevelBasedOverrideSlotPurchaseTypes": "2#1_1_3",
        "SaveDataVersion": 7,
        "AutoRemoteConfig": false,
        "bumperMaterials": "a_b",
        "EnableCursorImage": true,
        "ShopBundleBumperOperationTypes": "x_y",
        "CurrencyType": "Euro",
        "mergeSound": "Sounds/other"
    })");
    LogCapture log;
    EXPECT_EQ(config.ApplyRemoteConfig(remote), 7);
    // Keys for closed fields are passed over silently; their presence in the remote data is not an
    // error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(config.IsRemoteConfigApplied);
    EXPECT_EQ(config.StartingMoney, 500);
    EXPECT_EQ(config.physicsGravity, 12.5f);
    EXPECT_TRUE(config.EnableDebugConsole);
    EXPECT_EQ(config.SoftCurrencyPriceMultiplierPerLevel, (std::vector<float>{1.f, 1.1f, 1.2f, 1.3f}));
    // The JSON list passes through the joined text form, [3, 2, 1] to "3_2_1", and is split again
    // into numbers.
    EXPECT_EQ(config.LevelOrder, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(config.NextMapAchievementsPerLevel, "1*5");
    // Nothing here calls the parser, so ApplyRemoteConfig has to run it itself, and only after the
    // override text is stored: "2#1_1_3" becomes map 2 with kinds 1, 1, 3.
    EXPECT_EQ(config.LevelBasedSlotPurchaseTypes, (std::map<int, std::vector<int>>{{2, {1, 1, 3}}}));
    // Discarded fields and skipped types stay as they were.
    EXPECT_EQ(config.SaveDataVersion, 110);
    EXPECT_TRUE(config.AutoRemoteConfig);
    EXPECT_TRUE(config.bumperMaterials.empty());
    EXPECT_FALSE(config.EnableCursorImage);
    EXPECT_EQ(config.ShopBundleBumperOperationTypes, (std::vector<std::string>{"O", "O", "+", "*", "O", "*"}));
    EXPECT_EQ(config.CurrencyType, GameConfigs::MoneyType::Dollar);
    EXPECT_TRUE(config.mergeSound.empty());

    // A second application (e.g. after a scene reload) does nothing.
    Platform::JsonRemoteValues later = Values(R"({"StartingMoney": 900, "LevelBasedOverrideSlotPurchaseTypes": "4#2"})");
    // The guard belongs to the record: once IsRemoteConfigApplied is set, a later call returns 0
    // whatever the source holds.
    EXPECT_EQ(config.ApplyRemoteConfig(later), 0);
    EXPECT_EQ(config.StartingMoney, 500);
    EXPECT_EQ(config.LevelBasedOverrideSlotPurchaseTypes, "2#1_1_3");
    // The table is checked as well as its text: map 2 is still there and map 4 from the later
    // values never arrives.
    EXPECT_EQ(config.LevelBasedSlotPurchaseTypes.count(2), 1u);
    EXPECT_EQ(config.LevelBasedSlotPurchaseTypes.count(4), 0u);
}

TEST(GameConfigsRemote, ValuesOutsideTheirRangeAreBroughtIntoItWithOneLine) {
    for (const HostileValue& v : HostileValues()) {
        GameConfigs config;
        // A joined list such as 10_-2147483648_30 is not a JSON number and has to be quoted, while
        // scalars go in bare. The file form's opening bracket tells the two apart.
        const bool list = v.Json[0] == '[';
        Platform::JsonRemoteValues remote = Values(std::string("{\"") + v.Field + "\": " +
                                                   (list ? std::string("\"") + v.RemoteText + "\"" : v.RemoteText) + "}");
        LogCapture log;
        config.ApplyRemoteConfig(remote);
        // Exactly one line per value: a second one would mean that the same fault is reported at
        // two stages.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << v.Field;
        EXPECT_TRUE(log.Contains(std::string("\"") + v.Field + "\"", LogLevel::Error)) << v.Field;
        // Scalars move to a value in range, for example NumboDuplicateCount from 10000 to 10, but
        // a list with one bad number is dropped whole and the field keeps its default.
        EXPECT_EQ(GameConfigs::Fields().Get(config, v.Field), v.Expected) << v.Field;
    }
}

TEST(GameConfigsRemote, ABadRemoteValueKeepsTheFieldWithAnError) {
    GameConfigs config;
    Platform::JsonRemoteValues remote = Values(R"({"StartingMoney": "many", "LevelOrder": "1_x_3", "StartingIAPMoney": 4})");
    LogCapture log;
    // LevelOrder is the one left out of the count: its text is read without trouble, but splitting
    // "1_x_3" fails at the x and the field is not written.
    EXPECT_EQ(config.ApplyRemoteConfig(remote), 2); // StartingMoney reads its default back
    EXPECT_EQ(config.StartingMoney, 0);
    EXPECT_EQ(config.LevelOrder, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(config.StartingIAPMoney, 4);
    EXPECT_TRUE(log.Contains("StartingMoney", LogLevel::Error));
    EXPECT_TRUE(log.Contains("LevelOrder", LogLevel::Error));
}

// Switching automatic mode off skips the lookups, not the whole call: the result is 0, yet the
// record is marked as applied and the override text already in the config is parsed.
TEST(GameConfigsRemote, WithAutomaticModeOffOnlyTheTableIsParsed) {
    GameConfigs config;
    config.AutoRemoteConfig = false;
    config.LevelBasedOverrideSlotPurchaseTypes = "5#3";
    Platform::JsonRemoteValues remote = Values(R"({"StartingMoney": 500})");
    EXPECT_EQ(config.ApplyRemoteConfig(remote), 0);
    EXPECT_EQ(config.StartingMoney, 0);
    EXPECT_TRUE(config.IsRemoteConfigApplied);
    EXPECT_EQ(config.LevelBasedSlotPurchaseTypes, (std::map<int, std::vector<int>>{{5, {3}}}));
}

TEST(GameConfigsRemote, AnEmptyRemoteListEmptiesTheField) {
    GameConfigs config;
    // Empty text means a list without elements, not a fault. Spaces around the parts are dropped,
    // so " 2_ 2.5 _3 " gives 2, 2.5 and 3.
    Platform::JsonRemoteValues remote = Values(R"({"ShopBundleGoldItemAmounts": "", "AddOperationNumbersList": " 2_ 2.5 _3 "})");
    config.ApplyRemoteConfig(remote);
    EXPECT_TRUE(config.ShopBundleGoldItemAmounts.empty());
    EXPECT_EQ(config.AddOperationNumbersList, (std::vector<float>{2.f, 2.5f, 3.f}));
}

} // namespace
