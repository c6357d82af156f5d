// Attribution milestones and purchases through the app-tracking manager on the three local
// services: what each service receives (one "tracking" line each), the once-per-install flag
// (prefix + value), milestones without a token or switches, a repeated value in a collection
// built in code, and purchases with and without an attribution token.
#include "marketing/AppTracking/AppTrackingManager.h"
#include "marketing/Native/NativeManager.h"
#include "platform/log/Log.h"
#include "platform/numbers/Decimal.h"
#include "platform/store/SettingsStore.h"
#include "tests/marketing_tracking/TrackingFixture.h"

using namespace KaltroGames::Marketing;
using KaltroGames::Marketing::AppTracking::GameEventData;
using KaltroGames::Marketing::AppTracking::GameEventDataCollection;

namespace {

// Each entry holds the milestone value, the attribution token, the analytics switch and the
// app-event switch, in that order. Level 3 turns on both switches and so reaches three services;
// level 5 turns on only the first and reaches two.
GameEventDataCollection LevelMilestones() {
    GameEventDataCollection collection;
    collection.PrefKeyPrefix = "LvlDone_";
    collection.FirebaseEventKeyPrefix = "level_done_";
    collection.FacebookEventKey = "LevelDone";
    collection.GameEventDatas = {{3, "tok3", true, true}, {5, "tok5", true, false}};
    return collection;
}

TEST_F(TrackingTest, ALevelMilestoneReachesEachServiceOnceAndIsFlaggedForGood) {
    Start([](MarketingConfigs& c) { c.AppTrackingLevelCompletedGameEvents = LevelMilestones(); });
    AppTracking::AppTrackingManager* tracking = MarketingManager::AppTracking();
    ASSERT_NE(tracking, nullptr);
    ASSERT_EQ(tracking->AppTrackingPlatforms().size(), 3u) << "the three local services, no dummy";
    EXPECT_TRUE(tracking->IsInitialized());

    // The value travels differently to each event service: the app event keeps the fixed name
    // LevelDone and carries 3 in valueToSum, while the analytics event appends it to its prefix,
    // giving level_done_3. The attribution line carries only the token.
    tracking->TrySendLevelCompleteEvent(3);
    auto lines = TrackingLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"kind":"tracking","service":"attribution","token":"tok3"})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(
                            R"({"kind":"tracking","service":"app_event","name":"LevelDone","valueToSum":3})"));
    EXPECT_EQ(lines[2],
              nlohmann::json::parse(R"({"kind":"tracking","service":"analytics_event","name":"level_done_3"})"));
    EXPECT_EQ(Platform::SettingsStore::GetInt("LvlDone_3", 0), 1);

    // The second call for 3 is stopped by the stored flag. Level 4 has no entry in the collection,
    // so it sends nothing and leaves no flag key behind either.
    tracking->TrySendLevelCompleteEvent(3);
    tracking->TrySendLevelCompleteEvent(4);
    EXPECT_EQ(TrackingLines().size(), 3u) << "sent already; no milestone at 4";
    EXPECT_FALSE(Platform::SettingsStore::HasKey("LvlDone_4"));

    // Level 5 has no app-event switch: two services act.
    tracking->TrySendLevelCompleteEvent(5);
    // The analytics file keeps growing through the test, so the two lines for level 5 follow the
    // first three, at indexes 3 and 4.
    lines = TrackingLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3]["token"], "tok5");
    EXPECT_EQ(lines[4]["name"], "level_done_5");

    // A later start finds the flags.
    Start([](MarketingConfigs& c) { c.AppTrackingLevelCompletedGameEvents = LevelMilestones(); });
    // This manager is new, so only the flag in the settings store can hold level 3 back. Start
    // leaves the analytics file in place too, which is why the total is still 5 and not 0.
    MarketingManager::AppTracking()->TrySendLevelCompleteEvent(3);
    EXPECT_EQ(TrackingLines().size(), 5u);
}

TEST_F(TrackingTest, TheFacadeSendsMinutesAndUnloadedLevels) {
    Start([](MarketingConfigs& c) {
        c.AppTrackingLevelCompletedGameEvents = LevelMilestones();
        c.AppTrackingTimeSpentGameEvents.PrefKeyPrefix = "Minutes_";
        // A token with both switches off: the one-minute milestone can reach the attribution
        // service alone.
        c.AppTrackingTimeSpentGameEvents.GameEventDatas = {{1, "min1", false, false}};
    });
    GameStatus* status = MarketingManager::GameStatus();
    // LevelFinished is left out on purpose of the sequence: the milestone for level 3 has to come
    // through without it.
    status->LevelPrepared(3, "103");
    status->LevelStarted(3, "103");
    status->LevelUnloaded(3, "103");
    EXPECT_EQ(Platform::SettingsStore::GetInt("LvlDone_3", 0), 1);
    // One second more than the minute, so the mark at 1 is passed whatever the rounding of the
    // frame times.
    RunSeconds(61.0);
    EXPECT_EQ(Platform::SettingsStore::GetInt("Minutes_1", 0), 1);
    const auto lines = TrackingLines();
    // Three lines come from level 3 and one from the minute milestone, which is last because the
    // time ran after the level was unloaded.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["token"], "min1");
}

TEST_F(TrackingTest, AMilestoneWithoutTokenOrSwitchesIsStillFlagged) {
    Start([](MarketingConfigs& c) {
        c.AppTrackingRewardedWatchedGameEvents.PrefKeyPrefix = "Rw_";
        c.AppTrackingRewardedWatchedGameEvents.FirebaseEventKeyPrefix = "rw_";
        c.AppTrackingRewardedWatchedGameEvents.FacebookEventKey = "Rewarded";
        // An empty token and two switches that are off leave no service to call. The flag is
        // written all the same, so being flagged means the milestone was reached, not that
        // something was sent.
        c.AppTrackingRewardedWatchedGameEvents.GameEventDatas = {GameEventData{7, "", false, false}};
    });
    MarketingManager::AppTracking()->TrySendRewardedWatchedEvent(7);
    EXPECT_TRUE(TrackingLines().empty());
    EXPECT_EQ(Platform::SettingsStore::GetInt("Rw_7", 0), 1);
}

TEST_F(TrackingTest, ARepeatedValueKeepsItsFirstEntryAndTheLaterManagersStart) {
    // The capture opens before Start because the repeated value is reported while the managers are
    // starting.
    Platform::LogCapture log;
    Start([](MarketingConfigs& c) {
        c.AppTrackingInterstitialWatchedGameEvents.PrefKeyPrefix = "Iw_";
        // Both entries have the value 5 and would share the flag key Iw_5, so the table can hold
        // only one of them.
        c.AppTrackingInterstitialWatchedGameEvents.GameEventDatas = {{5, "first", false, false},
                                                                      {5, "second", false, false}};
    });
    const auto& table = MarketingManager::AppTracking()->InterstitialWatchedGameEventTable();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(5).AdjustToken, "first");
    EXPECT_EQ(table.at(5).DataPrefKey, "Iw_5");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("the first entry is kept", Platform::LogLevel::Error));
    // The repeated value costs one error line and nothing more: the native manager and the facade
    // must still finish their start.
    ASSERT_NE(MarketingManager::Native(), nullptr);
    EXPECT_TRUE(MarketingManager::Native()->IsInitialized());
    EXPECT_TRUE(MarketingManager::Instance()->IsInitialized());
}

TEST_F(TrackingTest, APurchaseWithATokenGoesToTheAttributionServiceWithItsRevenue) {
    Start();
    AppTracking::AppTrackingManager* tracking = MarketingManager::AppTracking();
    // Opened after Start, so the info lines of the start itself don't count against the empty log
    // expected below.
    Platform::LogCapture log;
    tracking->InAppPurchaseProductBought("", "Gold Pack", Platform::Decimal::FromDouble(4.99), "USD", "t-0");
    EXPECT_TRUE(TrackingLines().empty());
    EXPECT_TRUE(log.Records().empty()) << "an empty token writes no line";

    tracking->InAppPurchaseProductBought("buy1", "Gold Pack", Platform::Decimal::FromDouble(4.99), "USD", "t-1");
    const auto lines = TrackingLines();
    ASSERT_EQ(lines.size(), 1u) << "the app-event services take no purchases";
    EXPECT_EQ(lines[0]["service"], "attribution");
    EXPECT_EQ(lines[0]["token"], "buy1");
    // The type is checked before the value: revenue has to be written as a JSON number, not as a
    // string such as "4.99", and 4.99 has to survive the way through Decimal.
    ASSERT_TRUE(lines[0]["revenue"].is_number_float());
    EXPECT_DOUBLE_EQ(lines[0]["revenue"].get<double>(), 4.99);
    EXPECT_EQ(lines[0]["currency"], "USD");
    EXPECT_EQ(lines[0]["transactionId"], "t-1");
    // Two info lines are expected, one for the request reaching the manager and one for the event
    // being sent. Both are matched by their wording, so a change to either text has to be made
    // here as well.
    EXPECT_TRUE(log.Contains("AppTrackingManager in app purchase event request for IAP Product [Gold Pack] with "
                             "event token : buy1",
                             Platform::LogLevel::Info));
    EXPECT_TRUE(log.Contains("Adjust event sent for IAP Product [Gold Pack] with event token : buy1",
                             Platform::LogLevel::Info));
}

TEST_F(TrackingTest, OnTheDummyPlatformMilestonesAreOnlyFlagged) {
    Start([](MarketingConfigs& c) { c.AppTrackingLevelCompletedGameEvents = LevelMilestones(); }, true);
    // The dummy takes the place of the three local services instead of joining them.
    ASSERT_EQ(MarketingManager::AppTracking()->AppTrackingPlatforms().size(), 1u);
    EXPECT_TRUE(MarketingManager::AppTracking()->AppTrackingPlatforms()[0]->IsDummy());
    MarketingManager::AppTracking()->TrySendLevelCompleteEvent(3);
    EXPECT_TRUE(TrackingLines().empty());
    // The flag is stored even though no service recorded the event, so it doesn't depend on the
    // platform in use.
    EXPECT_EQ(Platform::SettingsStore::GetInt("LvlDone_3", 0), 1);
}

} // namespace
