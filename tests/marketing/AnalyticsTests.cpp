// Analytics through the facade: the log line of each call, the library's named events, the
// level reports that come from the game status, and the recording platform's file.
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/adapters/RecordingAnalyticsPlatform.h"
#include "platform/log/Log.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

using namespace KaltroGames::Marketing;
using namespace KaltroGames::Marketing::Analytics;

namespace {

// Sends analytics calls through the facade and compares what comes out at two ends: the lines of
// the recording platform's file and the records of the log. StartRecording builds a facade whose
// record file lies in the test's own folder, and RecordedLines reads that file back as one JSON
// object per line. Level reports are not sent by the tests directly but follow from calls on
// GameStatus, which also supplies the level number that events carry.
class AnalyticsTest : public MarketingTest {
protected:
    // A facade on the real (file) platforms, writing into this test's folder.
    AnalyticsManager& StartRecording() {
        // These are default configs, not OpenConfigs, which is what selects the recording platform
        // over the dummy one. Nothing here creates the "record" folder, so the platform has to,
        // and RecordedLines must use the same path.
        MarketingConfigs configs;
        configs.RemoteConfigFilePath = (TempFolder() / "no-remote-values.json").string();
        configs.AnalyticsRecordFilePath = (TempFolder() / "record" / "analytics.jsonl").string();
        configs.MarketingManagerLogLevel = 4;
        _facade = StartFacade(configs);
        return *MarketingManager::Analytics();
    }
    std::vector<nlohmann::json> RecordedLines() {
        std::vector<nlohmann::json> lines;
        std::ifstream file(TempFolder() / "record" / "analytics.jsonl");
        // The file is read while the facade is still running, so each call must have reached the
        // disk by the time it returns. A line that is not valid JSON makes parse throw and fails
        // the test.
        for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

} // namespace

TEST_F(AnalyticsTest, TheRecordingPlatformWritesOneObjectPerCall) {
    AnalyticsManager& analytics = StartRecording();
    ASSERT_EQ(analytics.AnalyticsPlatforms().size(), 1u);
    ASSERT_NE(dynamic_cast<RecordingAnalyticsPlatform*>(analytics.AnalyticsPlatforms()[0].get()), nullptr);
    EXPECT_TRUE(analytics.IsInitialized());

    GameStatus& status = *MarketingManager::GameStatus();
    // Preparing a level writes no line of its own: the five lines come from the start, the event,
    // the transaction, the rewarded event and the failed finish.
    status.LevelPrepared(3, "12");
    status.LevelStarted(3, "12");
    analytics.SendEvent("vault_item_upgraded", 3,
                        Parameters::New().Set("vault_item_name", "GoldOre").Set("vault_item_new_level", 2));
    analytics.Transaction("money", 25, 125, "Grinder");
    analytics.RewardedStarted("SlotUnlock");
    status.LevelFinished(3, "12", false);

    const std::vector<nlohmann::json> lines = RecordedLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(
                            R"({"kind":"level","report":"started","level":3,"levelId":"12","params":null})"));
    EXPECT_EQ(lines[1]["name"], "vault_item_upgraded");
    EXPECT_EQ(lines[1]["channel"], "plain");
    // Parameters are recorded by type, so the text and the number of one set end up under separate
    // keys.
    EXPECT_EQ(lines[1]["params"]["strings"]["vault_item_name"], "GoldOre");
    EXPECT_EQ(lines[1]["params"]["ints"]["vault_item_new_level"], 2);
    // The call names no level; the 3 comes from the game status. Comparing whole objects also
    // fails on an extra or missing key.
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"kind":"transaction","type":"money","level":3,"amount":25,
                                                  "finalAmount":125,"source":"Grinder"})"));
    EXPECT_EQ(lines[3]["name"], "rw_tapped");
    EXPECT_EQ(lines[3]["channel"], "marketing");
    EXPECT_EQ(lines[3]["params"]["strings"], nlohmann::json::parse(R"({"activity_name":"SlotUnlock"})"));
    EXPECT_EQ(lines[4]["report"], "failed");
}

TEST_F(AnalyticsTest, TheFileKeepsEarlierSessionsLines) {
    StartRecording().ButtonTapped("IAPPanelButton");
    // The first facade is destroyed and the static configs pointer cleared before a second session
    // starts on the same file. Two lines afterwards mean the second session appended instead of
    // starting the file anew.
    _facade.reset();
    MarketingConfigs::Instance = nullptr;
    StartRecording().ButtonTapped("IAPPanelButton");
    const std::vector<nlohmann::json> lines = RecordedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "button_tapped");
}

TEST_F(AnalyticsTest, EveryCallWritesItsInfoLineFirst) {
    AnalyticsManager& analytics = StartRecording();
    MarketingManager::GameStatus()->LevelPrepared(7, "40");
    // The capture begins after LevelPrepared, so the list below holds just the records of the four
    // calls.
    Platform::LogCapture capture;
    analytics.InterstitialStarted();
    analytics.LevelCompleted(7, "40", Parameters::New().Set("LevelUniqueID", 40));
    analytics.Transaction("gold_ore", -5, 10, "Vault");
    analytics.PopupShown("PopupOffer_Speed");
    std::vector<std::string> messages;
    for (const auto& record : capture.Records()) messages.push_back(record.Message);
    const std::string prefix = "[Kaltro-INFO][0] | ";
    // The whole list is compared, so an additional record or another order fails. With no
    // parameters the text still keeps its separator, as in "(Level:7, ) ".
    EXPECT_EQ(messages, (std::vector<std::string>{
                            prefix + "Send event request for interstitial_started (Level:7, ) ",
                            prefix + "Send event request for Level Complete (Level:7, LevelID:40, LevelUniqueID:40) ",
                            prefix + "Transaction event request (Type:gold_ore, Level:7, Amount:-5, FinalAmount:10, "
                                     "Source:Vault) ",
                            prefix + "Send event request for popup_shown (Level:7, activity_name:PopupOffer_Speed) ",
                        }));
}

TEST_F(AnalyticsTest, TheLibrarysEventsCarryTheirEntriesWithoutChangingTheCallersSet) {
    AnalyticsManager& analytics = StartRecording();
    const Parameters callers = Parameters::New().Set("extra", 1);
    analytics.InAppPurchasePaymentFailed("numberdrop.gold.small", "UserCancelled", &callers);
    analytics.InAppPurchaseProductBought("numberdrop.noads", "$2.99");
    // The caller's set holds one integer, so a string in it now would mean the library had added
    // its entries there and not to a set of its own.
    EXPECT_EQ(callers.StringValues().size(), 0u);
    const std::vector<nlohmann::json> lines = RecordedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "iap_payment_failed");
    // The single product id fills both item_name and product_id, and the caller's "extra" is
    // recorded beside them.
    EXPECT_EQ(lines[0]["params"]["strings"], nlohmann::json::parse(R"({"failure_reason":"UserCancelled",
        "item_name":"numberdrop.gold.small","product_id":"numberdrop.gold.small"})"));
    EXPECT_EQ(lines[0]["params"]["ints"]["extra"], 1);
    EXPECT_EQ(lines[1]["params"]["strings"]["revenue"], "$2.99");
}

TEST_F(AnalyticsTest, WithTheDummyPlatformsThereIsExactlyOneDummyAnalyticsPlatform) {
    _facade = StartFacade(OpenConfigs());
    const auto& platforms = MarketingManager::Analytics()->AnalyticsPlatforms();
    // An assertion that stops the test, because the next line indexes the first element.
    ASSERT_EQ(platforms.size(), 1u);
    EXPECT_TRUE(platforms[0]->IsDummy());
}
