// The per-map socket purchase kinds read from LevelBasedOverrideSlotPurchaseTypes: entries
// "mapId#kind_kind" joined by "|"; the first fault ends the parse and keeps what came before.
#include "core/config/GameConfigs.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Platform::LogCapture;
using Platform::LogLevel;

namespace {

using Table = std::map<int, std::vector<int>>;

TEST(LevelBasedSlotPurchaseTypes, ParseCases) {
    struct Case {
        const char* Text;
        Table Expected;
        bool Fault;
    };
    const std::vector<Case> cases{
        {"", {}, false},
        {"3#1_2_0 | 7#0_0_3", {{3, {1, 2, 0}}, {7, {0, 0, 3}}}, false},
        {" 4 # 1 _ 2 ", {{4, {1, 2}}}, false},
        {"-2#+1_-1", {{-2, {1, -1}}}, false},
        {"9#5", {{9, {5}}}, false},
        // Only the part after the first "#" and before a second one is read.
        {"3#1#2", {{3, {1}}}, false},
        // A repeated map id ends the parse; the first entry stays.
        {"3#1_2 | 3#2_2", {{3, {1, 2}}}, true},
        // A fault in the first entry leaves nothing.
        {"3#1_x | 4#1", {}, true},
        {"5", {}, true},
        {"   ", {}, true},
        {"3#", {}, true},
        {"3#1__2", {}, true},
        {"x#1", {}, true},
        {"#1", {}, true},
        {"3#99999999999", {}, true},
        {"3#1.5", {}, true},
        // Entries before the fault stay, those after it are lost.
        {"1#1 | 2 | 3#3", {{1, {1}}}, true},
        {"1#1|", {{1, {1}}}, true},
    };
    for (const Case& c : cases) {
        GameConfigs config;
        config.LevelBasedOverrideSlotPurchaseTypes = c.Text;
        LogCapture log;
        config.ParseLevelBasedSlotPurchaseTypes();
        EXPECT_EQ(config.LevelBasedSlotPurchaseTypes, c.Expected) << '"' << c.Text << '"';
        EXPECT_EQ(log.Count(LogLevel::Error), c.Fault ? 1 : 0) << '"' << c.Text << '"';
    }
}

TEST(LevelBasedSlotPurchaseTypes, ParsingAgainStartsAfresh) {
    GameConfigs config;
    config.LevelBasedOverrideSlotPurchaseTypes = "3#1";
    config.ParseLevelBasedSlotPurchaseTypes();
    config.ParseLevelBasedSlotPurchaseTypes();
    EXPECT_EQ(config.LevelBasedSlotPurchaseTypes, (Table{{3, {1}}}));
}

TEST(LevelBasedSlotPurchaseTypes, MapsUseTheirOverrideElseTheCommonList) {
    GameConfigs config;
    config.LevelBasedOverrideSlotPurchaseTypes = "2#3_3";
    config.ParseLevelBasedSlotPurchaseTypes();
    EXPECT_EQ(config.SlotPurchaseTypesForMap(2), (std::vector<int>{3, 3}));
    EXPECT_EQ(config.SlotPurchaseTypesForMap(1), config.SlotPurchaseTypes);
}

} // namespace
