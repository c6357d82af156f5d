// The conversions to the publisher libraries' types: the three advertisement enumerations by
// name (values outside the names fall back to the service's 6) and the parameter set.
#include "marketing/Analytics/Parameters.h"
#include "marketing/adapters/OlvastHelper.h"

#include <gtest/gtest.h>

using namespace KaltroGames;
using Marketing::OlvastHelper;

// The conversion must keep the number as well as the name, so both sides are compared as integers
// from 0 to 6.
TEST(OlvastHelperTest, EveryNamedValuePassesUnchangedAndOthersBecomeSix) {
    for (int value = 0; value <= 6; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(static_cast<int>(OlvastHelper::ConvertForOlvast(static_cast<Marketing::Ads::RewardedAdCategory>(value))), value);
        EXPECT_EQ(static_cast<int>(OlvastHelper::ConvertForOlvast(static_cast<Marketing::Ads::RewardedAdSource>(value))), value);
        EXPECT_EQ(static_cast<int>(OlvastHelper::ConvertForOlvast(static_cast<Marketing::Ads::InterstitialAdSource>(value))), value);
    }
    // Comparing by name as well catches names that stand for different numbers on the two sides,
    // which the integer loop cannot notice.
    EXPECT_EQ(OlvastHelper::ConvertForOlvast(Marketing::Ads::RewardedAdSource::LiveEvent), AdMediation::RewardedAdSource::LiveEvent);
    EXPECT_EQ(OlvastHelper::ConvertForOlvast(Marketing::Ads::RewardedAdCategory::Gatcha), AdMediation::RewardedAdCategory::Gatcha);
    // -1 and 7 lie just outside the range on either side; the larger values show that distance
    // makes no difference.
    for (int outside : {-1, 7, 42, 1 << 30}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(static_cast<int>(OlvastHelper::ConvertForOlvast(static_cast<Marketing::Ads::RewardedAdCategory>(outside))), 6);
        EXPECT_EQ(static_cast<int>(OlvastHelper::ConvertForOlvast(static_cast<Marketing::Ads::RewardedAdSource>(outside))), 6);
        EXPECT_EQ(static_cast<int>(OlvastHelper::ConvertForOlvast(static_cast<Marketing::Ads::InterstitialAdSource>(outside))), 6);
    }
}

// Null gives no value at all, while an empty set gives a value without entries, so a caller can
// tell the two apart.
TEST(OlvastHelperTest, ParametersKeepEveryEntryWithItsTypeTextsFirst) {
    EXPECT_FALSE(OlvastHelper::ConvertForOlvast(nullptr).has_value());

    Marketing::Analytics::Parameters parameters;
    // Set in the order integer, text, double, text. The result regroups them as activity_name,
    // placement, LevelUniqueID, revenue, keeping the set order within the texts.
    parameters.Set("LevelUniqueID", 3).Set("activity_name", "SlotUnlock").Set("revenue", 2.5).Set("placement", "Shop");
    parameters.CustomString("{\"x\":1}");
    const auto converted = OlvastHelper::ConvertForOlvast(&parameters);
    ASSERT_TRUE(converted.has_value());
    using Kind = AdMediation::AdMediationParameters::Kind;
    const auto& entries = converted->Entries();
    // Stops the test before the indexes up to 3 are read. The custom string is not an entry: four
    // Set calls give four entries, and it travels in CustomData.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Key, "activity_name");
    EXPECT_EQ(entries[0].Type, Kind::Text);
    EXPECT_EQ(entries[0].TextValue, "SlotUnlock");
    EXPECT_EQ(entries[1].Key, "placement");
    EXPECT_EQ(entries[2].Key, "LevelUniqueID");
    EXPECT_EQ(entries[2].Type, Kind::Integer);
    EXPECT_EQ(entries[2].IntegerValue, 3);
    EXPECT_EQ(entries[3].Key, "revenue");
    EXPECT_EQ(entries[3].Type, Kind::Double);
    EXPECT_DOUBLE_EQ(entries[3].DoubleValue, 2.5);
    EXPECT_EQ(converted->CustomData(), "{\"x\":1}");

    const Marketing::Analytics::Parameters none;
    const auto empty = OlvastHelper::ConvertForOlvast(&none);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->Entries().empty());
}
