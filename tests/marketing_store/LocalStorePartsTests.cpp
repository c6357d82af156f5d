// The local store's parts on their own: the settings file, the record file and the price
// texts the store data is made of.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "marketing/adapters/LocalStoreProductData.h"
#include "marketing/adapters/LocalStorePurchaseRecord.h"
#include "marketing/adapters/LocalStoreSettings.h"
#include "platform/log/Log.h"
#include "tests/marketing/MarketingTestSupport.h"

using namespace KaltroGames::Marketing::InAppPurchase;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

class LocalStorePartsTest : public MarketingTest {};

TEST_F(LocalStorePartsTest, SettingsReadTheirValuesAndFallBackOnBadOnes) {
    const LocalStoreSettings good = LocalStoreSettings::LoadFromText(
        R"({"InitializeDelay": 2.5, "InitializeError": "offline", "Answer": "Pending", "PendingAnswer": "Decline",
            "PendingDelay": 0})",
        "test");
    EXPECT_FLOAT_EQ(good.InitializeDelay, 2.5f);
    EXPECT_EQ(good.InitializeError, "offline");
    EXPECT_EQ(good.Answer, LocalStoreAnswer::Pending);
    EXPECT_EQ(good.PendingAnswer, LocalStorePendingAnswer::Decline);
    EXPECT_FLOAT_EQ(good.PendingDelay, 0.f);

    // Errors is the number of error lines the load has to log; the fields checked below must keep
    // their defaults in every case.
    struct Case {
        const char* Json;
        int Errors;
    };
    // A negative delay, a wrong type, an unknown answer name, a root that is not an object and
    // unparsable text each cost one error. An empty object is valid and costs none.
    const Case cases[] = {
        {R"({"InitializeDelay": -1})", 1},
        {R"({"InitializeDelay": "soon"})", 1},
        {R"({"Answer": "Maybe"})", 1},
        {R"({"PendingAnswer": 3})", 1},
        {R"([1, 2])", 1},
        {R"(not json)", 1},
        {R"({})", 0},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const LocalStoreSettings settings = LocalStoreSettings::LoadFromText(c.Json, "test");
        EXPECT_EQ(log.Count(LogLevel::Error), c.Errors) << c.Json;
        EXPECT_FLOAT_EQ(settings.InitializeDelay, LocalStoreSettings::DefaultInitializeDelay) << c.Json;
        EXPECT_EQ(settings.Answer, LocalStoreAnswer::None) << c.Json;
        EXPECT_EQ(settings.PendingAnswer, LocalStorePendingAnswer::None) << c.Json;
    }

    LogCapture log;
    // Starts as true so that the check below proves the load itself turned it false. A missing
    // file is a normal state and logs nothing, unlike a damaged one.
    bool loaded = true;
    const LocalStoreSettings missing = LocalStoreSettings::LoadFromFile((TempFolder() / "none.json").string(), &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_FLOAT_EQ(missing.InitializeDelay, LocalStoreSettings::DefaultInitializeDelay);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LocalStorePartsTest, TheRecordKeepsOwnedAndPendingPurchasesAcrossLoads) {
    // The test does not create the sub folder, so Load has to accept a path with no folder yet and
    // Save has to succeed there all the same.
    const std::string path = (TempFolder() / "sub" / "a.purchases.json").string();
    {
        // This record is destroyed before the second one loads, so whatever is found later came
        // from the file.
        LocalStorePurchaseRecord record;
        EXPECT_TRUE(record.Load(path)); // no file yet: empty
        const std::string first = record.NextTransactionID();
        const std::string second = record.NextTransactionID();
        EXPECT_EQ(first, "LS-000001");
        EXPECT_EQ(second, "LS-000002");
        record.AddOwned("no_ads", first);
        record.AddPending("gold_pack_2", second);
        EXPECT_TRUE(record.Save());
    }
    LocalStorePurchaseRecord record;
    ASSERT_TRUE(record.Load(path));
    ASSERT_NE(record.FindOwned("no_ads"), nullptr);
    EXPECT_EQ(record.FindOwned("no_ads")->TransactionID, "LS-000001");
    ASSERT_EQ(record.Pending().size(), 1u);
    EXPECT_EQ(record.Pending()[0].ProductID, "gold_pack_2");
    // Numbers are never handed out twice.
    EXPECT_EQ(record.NextTransactionID(), "LS-000003");
    // Removal goes by transaction ID, not product ID. A second removal of the same ID finds
    // nothing and returns false.
    EXPECT_TRUE(record.RemovePending("LS-000002"));
    EXPECT_FALSE(record.RemovePending("LS-000002"));
}

TEST_F(LocalStorePartsTest, ADamagedRecordIsOneErrorAndAnEmptyRecord) {
    // In order: a field of the wrong type, an unaccepted version, a root that is not an object,
    // and text that does not parse. One bad entry fails the whole load.
    const char* damaged[] = {"{\"Version\": 1, \"Owned\": [{\"ProductID\": 5}]}", "{\"Version\": 7, \"Owned\": []}",
                             "[]", "{{{"};
    for (const char* text : damaged) {
        const std::string path = (TempFolder() / "damaged.json").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(path) << text;
        LogCapture log;
        LocalStorePurchaseRecord record;
        EXPECT_FALSE(record.Load(path)) << text;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
        EXPECT_TRUE(record.Owned().empty());
        // Numbering starts from the beginning after a failed load.
        EXPECT_EQ(record.NextTransactionID(), "LS-000001");
    }
}

TEST_F(LocalStorePartsTest, TheRecordLivesNextToTheSettingsStore) {
    // An extension is replaced (a.db gives a.purchases.json); a name without one gets the suffix
    // appended.
    EXPECT_EQ(LocalStorePurchaseRecord::PathNextToStore("/tmp/play/a.db"), "/tmp/play/a.purchases.json");
    EXPECT_EQ(LocalStorePurchaseRecord::PathNextToStore("/tmp/play/settings"), "/tmp/play/settings.purchases.json");
}

TEST_F(LocalStorePartsTest, PriceTextsAreDollarsAndCents) {
    struct Case {
        float Usd;
        const char* Text;
        double Price;
    };
    // Amounts round to whole cents, so 19.999 becomes $20.00. Negative, infinite and NaN amounts
    // all become zero.
    const Case cases[] = {
        {1.99f, "$1.99", 1.99}, {0.5f, "$0.50", 0.5},  {10.f, "$10.00", 10.0},  {19.999f, "$20.00", 20.0},
        {-1.f, "$0.00", 0.0},   {0.f, "$0.00", 0.0},   {std::numeric_limits<float>::quiet_NaN(), "$0.00", 0.0},
        {std::numeric_limits<float>::infinity(), "$0.00", 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalStoreProductData::PriceText(c.Usd), c.Text) << c.Usd;
        // 1.99f widened to double is about 1.99000001, too far from 1.99 for this comparison, so
        // Price has to round to cents in double.
        EXPECT_DOUBLE_EQ(LocalStoreProductData::Price(c.Usd), c.Price) << c.Usd;
    }
}

} // namespace
