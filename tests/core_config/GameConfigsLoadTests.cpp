// Loading the configuration records from their JSON files: present fields are read, missing
// ones keep their defaults, bad values and bad files give error lines and the defaults.
#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"
#include "platform/log/Log.h"
#include "tests/core_config/ConfigTestFiles.h"
#include "tests/core_config/HostileConfigValues.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// The first error line, or "".
std::string FirstError(const LogCapture& log) {
    // Records are searched from the front and other levels are passed over, so a warning logged
    // earlier does not hide the error.
    for (const auto& record : log.Records()) {
        if (record.Level == LogLevel::Error) return record.Message;
    }
    return "";
}

TEST(GameConfigsLoad, ReadsPresentFieldsAndKeepsDefaultsForMissingOnes) {
    ConfigTestFile file(R"({"StartingMoney": 250, "physicsGravity": 12.5, "LevelOrder": [3, 1],
        "NextMapAchievementsPerLevel": "1*2", "mergeSound": "Sounds/merge", "BumperFormType": "Triangle",
        "CurrencyType": 3, "MineLiveEventGemNames": ["A"], "RateOfFireUpgradeMultipliers": [1, 1.5]})");
    GameConfigs config;
    // The load does not merge into the old record: a field absent from the file goes to its
    // default, here from 77 to 0, and does not keep what it held.
    config.StartingIAPMoney = 77; // not in the file: back to its default
    LogCapture log;
    EXPECT_TRUE(GameConfigs::LoadFromFile(config, file.Path()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(config.StartingMoney, 250);
    EXPECT_EQ(config.physicsGravity, 12.5f);
    EXPECT_EQ(config.LevelOrder, (std::vector<int>{3, 1}));
    EXPECT_EQ(config.NextMapAchievementsPerLevel, "1*2");
    EXPECT_EQ(config.mergeSound, "Sounds/merge");
    EXPECT_EQ(config.BumperFormType, GameConfigs::BumperForms::Triangle);
    // An enumeration can be given by number, 3 for Pound, as well as by name like "Triangle"
    // above.
    EXPECT_EQ(config.CurrencyType, GameConfigs::MoneyType::Pound);
    EXPECT_EQ(config.MineLiveEventGemNames, (std::vector<std::string>{"A"}));
    // The whole number 1 in the JSON is accepted for a float list and read as 1.f.
    EXPECT_EQ(config.RateOfFireUpgradeMultipliers, (std::vector<float>{1.f, 1.5f}));
    EXPECT_EQ(config.StartingIAPMoney, 0);
    EXPECT_EQ(config.SaveDataVersion, 110);
    EXPECT_EQ(config.BonusLevelOrder, (std::vector<int>{1001, 1002, 1003, 1004}));
}

// A bad field costs that field alone. The load returns false to say something was wrong, not that
// nothing was read, so the valid StartingIAPMoney beside it still becomes 9.
TEST(GameConfigsLoad, WrongTypeNamesTheFieldAndKeepsItsDefault) {
    struct Case {
        const char* Json;
        const char* Field;
    };
    // Conversions are strict: 1.5 is not cut to 1, 3000000000 does not fit a 32-bit int (largest
    // 2147483647), 1 is not a flag, and "1_2" is not a list. One bad element, as in [1, "two"],
    // rejects the whole list.
    const std::vector<Case> cases{
        {R"({"StartingMoney": "lots", "StartingIAPMoney": 9})", "StartingMoney"},
        {R"({"NumboLimitForLevel": 1.5, "StartingIAPMoney": 9})", "NumboLimitForLevel"},
        {R"({"NumboLimitForLevel": 3000000000, "StartingIAPMoney": 9})", "NumboLimitForLevel"},
        {R"({"EnableDebugConsole": 1, "StartingIAPMoney": 9})", "EnableDebugConsole"},
        {R"({"LevelOrder": "1_2", "StartingIAPMoney": 9})", "LevelOrder"},
        {R"({"LevelOrder": [1, "two"], "StartingIAPMoney": 9})", "LevelOrder"},
        {R"({"CurrencyType": "Rupee", "StartingIAPMoney": 9})", "CurrencyType"},
        {R"({"mergeSound": 5, "StartingIAPMoney": 9})", "mergeSound"},
    };
    for (const Case& c : cases) {
        ConfigTestFile file(c.Json);
        GameConfigs config;
        LogCapture log;
        EXPECT_FALSE(GameConfigs::LoadFromFile(config, file.Path())) << c.Json;
        const std::string error = FirstError(log);
        // The quotes around the name matter: a bare LevelOrder would also be found in a message
        // about BonusLevelOrder.
        EXPECT_NE(error.find(std::string("\"") + c.Field + "\""), std::string::npos) << error;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.Json;
        const GameConfigs defaults;
        EXPECT_EQ(GameConfigs::Fields().Get(config, c.Field), GameConfigs::Fields().Get(defaults, c.Field)) << c.Json;
        EXPECT_EQ(config.StartingIAPMoney, 9) << "the other fields still load: " << c.Json;
    }
}

TEST(GameConfigsLoad, ValuesOutsideTheirRangeAreBroughtIntoItWithOneLine) {
    for (const HostileValue& v : HostileValues()) {
        // Json is pasted in unquoted, so a case that needs a text value must bring its own quotes.
        ConfigTestFile file(std::string("{\"") + v.Field + "\": " + v.Json + ", \"StartingIAPMoney\": 9}");
        GameConfigs config;
        LogCapture log;
        // A value that had to be corrected still makes the load return false, even though the
        // record is usable.
        EXPECT_FALSE(GameConfigs::LoadFromFile(config, file.Path())) << v.Field;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << v.Field;
        EXPECT_NE(FirstError(log).find(std::string("\"") + v.Field + "\""), std::string::npos) << FirstError(log);
        // Unlike a value of the wrong type, one out of range is not replaced by the default as a
        // rule; the case states the value it is brought to.
        EXPECT_EQ(GameConfigs::Fields().Get(config, v.Field), v.Expected) << v.Field;
        EXPECT_EQ(config.StartingIAPMoney, 9) << "the other fields still load";
    }
}

TEST(GameConfigsLoad, EveryDefaultLiesInItsRange) {
    const GameConfigs defaults;
    for (const Platform::FieldInfo& field : GameConfigs::Fields()) {
        // Fields without a range have no limits to compare with.
        if (!field.HasRange) continue;
        EXPECT_LE(field.Min, field.Max) << field.Name;
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // bool counts as arithmetic in C++, so it is excluded by name; limits mean nothing
                // for a flag.
                if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                    EXPECT_GE(static_cast<double>(value), field.Min) << field.Name;
                    EXPECT_LE(static_cast<double>(value), field.Max) << field.Name;
                } else if constexpr (requires { value.begin(); } && !std::is_same_v<T, std::string>) {
                    // A list's range applies to its elements, not to its length, so an empty
                    // default list passes. Text is kept out of this branch because a std::string
                    // has begin() too.
                    for (const auto& element : value) {
                        // Elements of a text list are skipped at compile time, since they cannot
                        // be cast to double.
                        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(element)>>) {
                            EXPECT_GE(static_cast<double>(element), field.Min) << field.Name;
                            EXPECT_LE(static_cast<double>(element), field.Max) << field.Name;
                        }
                    }
                }
            },
            GameConfigs::Fields().Get(defaults, field));
    }
}

TEST(GameConfigsLoad, UnreadableFilesGiveAnErrorAndTheDefaults) {
    // Three ways to fail: no file at all, JSON cut off in the middle, and valid JSON whose top
    // level is an array. The two file objects must stay alive through the loop, because their
    // destructors delete the files.
    ConfigTestFile broken(R"({"StartingMoney": 5,)");
    ConfigTestFile notObject(R"([1, 2, 3])");
    const std::vector<std::string> paths{MissingConfigPath(), broken.Path(), notObject.Path()};
    for (const std::string& path : paths) {
        GameConfigs config;
        // Values away from the defaults show that a failed load still resets the record: 42
        // becomes 0 and {9} becomes {1, 2, 3}.
        config.StartingMoney = 42;
        config.LevelOrder = {9};
        LogCapture log;
        EXPECT_FALSE(GameConfigs::LoadFromFile(config, path)) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << path;
        // With no field to blame, the line names the file.
        EXPECT_NE(FirstError(log).find(path), std::string::npos) << FirstError(log);
        EXPECT_EQ(config.StartingMoney, 0);
        EXPECT_EQ(config.LevelOrder, (std::vector<int>{1, 2, 3}));
    }
}

TEST(SpecialEditorConfigsLoad, ReadsFieldsAndReportsBadOnes) {
    // Three good fields and one bad one: true is not taken as the number 1, so
    // NumboScaleExtractionCount stays at 15 while the others load.
    ConfigTestFile file(R"({"gravity": 3, "ChoosenBumperRotationType": "Random", "WallColor": [1, 0, 0, 1],
        "NumboScaleExtractionCount": true})");
    SpecialEditorConfigs config;
    LogCapture log;
    EXPECT_FALSE(SpecialEditorConfigs::LoadFromFile(config, file.Path()));
    EXPECT_NE(FirstError(log).find("\"NumboScaleExtractionCount\""), std::string::npos) << FirstError(log);
    EXPECT_EQ(config.gravity, 3.f);
    EXPECT_EQ(config.ChoosenBumperRotationType, SpecialEditorConfigs::BumperRotationType::Random);
    EXPECT_EQ(config.WallColor, (std::vector<float>{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(config.NumboScaleExtractionCount, 15);

    SpecialEditorConfigs missing;
    // The editor record follows the same rule for a missing file: gravity returns from 1 to 9.8
    // even though the load fails.
    missing.gravity = 1.f;
    EXPECT_FALSE(SpecialEditorConfigs::LoadFromFile(missing, MissingConfigPath()));
    EXPECT_EQ(missing.gravity, 9.8f);
}

} // namespace
