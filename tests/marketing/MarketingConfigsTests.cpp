// The marketing configuration asset: the product list and id table with a repeated id,
// milestone lists with a repeated value, and the privacy-policy address.
#include "marketing/MarketingConfigs.h"
#include "platform/log/Log.h"
#include "platform/time/Application.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <nlohmann/json.hpp>

#include <vector>

using namespace KaltroGames::Marketing;

namespace {

class MarketingConfigsTest : public MarketingTest {};

} // namespace

// The shipped data file (with the game's product kinds) is read in tests/marketing_iap.

TEST_F(MarketingConfigsTest, ARepeatedProductIdKeepsTheFirstAndStartUpGoesOn) {
    // The load itself succeeds, since a repeated id is no reading error; the repeat is sorted out
    // later, when the facade starts.
    MarketingConfigs configs = OpenConfigs();
    ASSERT_TRUE(configs.LoadJson(nlohmann::json::parse(R"({"IAPProducts": [
        {"ProductID": "a", "Title": "first"}, {"ProductID": "b"}, {"ProductID": "a", "Title": "second"}]})"),
                                 "test"));
    // The capture opens after the load, so the error it finds must come from start-up. There the
    // three loaded entries become two products, "a" (first) and "b".
    Platform::LogCapture capture;
    _facade = StartFacade(configs);
    EXPECT_TRUE(_facade->IsInitialized());
    const MarketingConfigs& working = *MarketingConfigs::Instance;
    ASSERT_EQ(working.AllIAPProducts.size(), 2u);
    EXPECT_EQ(working.GetIAPProduct("a")->Title(), "first");
    EXPECT_TRUE(capture.Contains("product id \"a\" is given twice", Platform::LogLevel::Error));
}

TEST_F(MarketingConfigsTest, ARepeatedMilestoneValueKeepsTheFirstEntry) {
    MarketingConfigs configs;
    Platform::LogCapture capture;
    // The load answers false once an entry is refused, yet the good entries stay: 5 with token
    // "a", and 10.
    EXPECT_FALSE(configs.LoadJson(nlohmann::json::parse(R"({"AppTrackingTimeSpentGameEvents": {
        "PrefKeyPrefix": "ts_", "GameEventDatas": [{"Value": 5, "AdjustToken": "a"}, {"Value": 5, "AdjustToken": "b"},
        {"Value": 10, "AdjustToken": "c"}, {"Value": "x", "AdjustToken": "d"}]}})"),
                                  "test"));
    const auto& events = configs.AppTrackingTimeSpentGameEvents;
    EXPECT_EQ(events.PrefKeyPrefix, "ts_");
    ASSERT_EQ(events.GameEventDatas.size(), 2u);
    EXPECT_EQ(events.Find(5)->AdjustToken, "a");
    // One error for the second 5 and one for the "x" that is not a number.
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 2);
}

TEST_F(MarketingConfigsTest, BadFieldsKeepTheirDefaults) {
    MarketingConfigs configs;
    Platform::LogCapture capture;
    // Two fields are at fault, the "soon" cool-down and the product without an id. The valid
    // display logic that follows them is still taken, so one bad field does not end the reading.
    EXPECT_FALSE(configs.LoadJson(nlohmann::json::parse(
                                      R"({"InterstitialSelfCooldown": "soon", "IAPProducts": [{"Title": "no id"}],
                                          "InterstitialDisplayLogic": "LevelBased"})"),
                                  "test"));
    EXPECT_FLOAT_EQ(configs.InterstitialSelfCooldown, 90.f);
    EXPECT_TRUE(configs.IAPProducts.empty());
    EXPECT_EQ(configs.InterstitialDisplayLogic, DisplayLogic::LevelBased);
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 2);
}

TEST_F(MarketingConfigsTest, ThePrivacyPolicyOpensOnlyAWebAddress) {
    std::vector<std::string> opened;
    // The opener records the address instead of starting a browser, and its true reports success.
    Platform::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* Url;
        bool Opens;
    };
    for (const Case& c : {Case{"", false}, Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                          Case{"https://www.example.com/privacy-policy", true}, Case{"http://example.org/p", true}}) {
        SCOPED_TRACE(c.Url);
        opened.clear();
        // A new facade keeps a configuration that is already published, so without clearing the
        // instance every later case would run with the first case's address. The old facade goes
        // first.
        _facade.reset();
        MarketingConfigs::Instance = nullptr;
        MarketingConfigs configs = OpenConfigs();
        configs.PrivacyPolicyURL = c.Url;
        _facade = StartFacade(configs);
        // Opened after start-up, so only errors from the opening call are counted.
        Platform::LogCapture capture;
        MarketingManager::OpenPrivacyPolicy();
        EXPECT_EQ(opened.size(), c.Opens ? 1u : 0u);
        EXPECT_EQ(capture.Count(Platform::LogLevel::Error), (c.Opens || *c.Url == '\0') ? 0 : 1);
    }
}

TEST_F(MarketingConfigsTest, AfterASceneReloadTheWorkingCopyIsKept) {
    MarketingConfigs configs = OpenConfigs();
    _facade = StartFacade(configs);
    MarketingConfigs* working = MarketingConfigs::Instance;
    ASSERT_NE(working, nullptr);
    // The facade publishes a copy of its own, so later changes to the fixture's configuration do
    // not reach it.
    EXPECT_NE(working, &_configs);
    EXPECT_TRUE(working->IsRemoteConfigApplied);
    _facade.reset();
    _facade = StartFacade(configs);
    // The published copy outlives the facade that made it, and the second facade takes it up with
    // its remote values already applied.
    EXPECT_EQ(MarketingConfigs::Instance, working);
    EXPECT_EQ(&_facade->Configs(), working);
}
