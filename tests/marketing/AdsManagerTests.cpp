// The advertisement manager's rules through the facade on the test platform: level-based
// interstitials with a session frequency, the interstitial gate and cool-downs, suspension,
// the prelude, the no-ads block and the rewarded bypass mode.
#include "marketing/Ads/AdsManager.h"
#include "marketing/dummy/InterstitialDummyPanel.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <vector>

using namespace KaltroGames::Marketing;
using namespace KaltroGames::Marketing::Ads;

namespace {

// Checks when AdsManager allows, refuses, starts and completes advertisements, with time moved on
// by the test instead of by waiting. A test fills in a MarketingConfigs, and Start builds the
// facade from it and subscribes the fixture's counters. RunSeconds then moves to just before and
// just after a limit, where the test asks CanShowInterstitialAd or requests a show. A panel that
// opens stays up until the test calls Close or GetReward, and that answer is what lets the
// completion callbacks and the later cool-downs go on.
class AdsManagerTest : public MarketingTest {
protected:
    // The subscriptions need the manager that StartFacade creates, so events raised during
    // start-up itself are not counted. The returned reference belongs to the current facade and
    // must not be used after the facade is replaced.
    AdsManager& Start(const MarketingConfigs& configs) {
        _facade = StartFacade(configs);
        AdsManager& ads = *MarketingManager::Ads();
        ads.OnInterstitialShowStarted.Subscribe([this] { ++_interstitialShows; });
        ads.OnInterstitialPreludeStarted.Subscribe([this](float seconds) { _preludes.push_back(seconds); });
        RunFrames(1); // readiness is cached from the first frame
        return ads;
    }
    // Plays one level through the tracker; true when an interstitial showed at its unload.
    bool PlayLevel(int readableLevel) {
        GameStatus& status = *MarketingManager::GameStatus();
        // No frame runs in this method, so a show is noticed when it starts inside one of the four
        // status calls. Comparing with the count from before keeps shows of earlier levels out of
        // the result.
        const int before = _interstitialShows;
        status.LevelPrepared(readableLevel, std::to_string(readableLevel));
        status.LevelStarted(readableLevel, std::to_string(readableLevel));
        status.LevelFinished(readableLevel, std::to_string(readableLevel), true);
        status.LevelUnloaded(readableLevel, std::to_string(readableLevel));
        const bool shown = _interstitialShows > before;
        // An open panel would leave the interstitial on show and the time scale at 0 for the next
        // level.
        if (shown) MarketingManager::Ads()->InterstitialPanel().Close();
        return shown;
    }

    int _interstitialShows = 0;
    std::vector<float> _preludes;
};

MarketingConfigs LevelBased(int firstLevel, int frequency) {
    MarketingConfigs configs = MarketingTest::OpenConfigs();
    configs.InterstitialDisplayLogic = DisplayLogic::LevelBased;
    configs.InterstitialFirstLevelToDisplay = firstLevel;
    configs.InterstitialLevelFrequency = frequency;
    return configs;
}

} // namespace

TEST_F(AdsManagerTest, LevelBasedInterstitialsFollowTheSessionLevelFrequency) {
    struct Case {
        int FirstLevel, Frequency, SessionStart;
        std::vector<int> Shown;
    };
    // Each row is first level, frequency, the level the session starts at, and the levels expected
    // to show. In the second row the session starts at 5 with frequency 2: level 5 shows nothing,
    // then 6, 8 and 10 do. In the last row levels 5 and 6 lie below the first level 7.
    const Case cases[] = {
        {2, 1, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {2, 2, 5, {6, 8, 10}},
        {2, 0, 1, {}}, // 0: never
        {7, 1, 5, {7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("first " + std::to_string(c.FirstLevel) + ", frequency " + std::to_string(c.Frequency));
        // Each row needs a session of its own, so the fixture is taken down and set up again by
        // hand. The calls stay paired: the test framework made the first SetUp and makes the last
        // TearDown.
        TearDown();
        SetUp();
        _interstitialShows = 0;
        Start(LevelBased(c.FirstLevel, c.Frequency));
        std::vector<int> shown;
        for (int level = c.SessionStart; level <= 10; ++level) {
            if (PlayLevel(level)) shown.push_back(level);
            RunFrames(1);
        }
        EXPECT_EQ(shown, c.Shown);
    }
}

TEST_F(AdsManagerTest, TheSessionAndLifetimeSafeDurationsComeFirst) {
    MarketingConfigs configs = OpenConfigs();
    configs.InterstitialSessionSafeDuration = 90.f;
    configs.InterstitialLifetimeSafeDuration = 240.f;
    AdsManager& ads = Start(configs);
    // The limits are crossed one at a time: 89.5 s is short of 90, 90.1 s passes the session limit
    // but not the lifetime one, and 240.1 s passes both.
    RunSeconds(89.5);
    EXPECT_FALSE(ads.IsInterstitialCooldownSafe());
    RunSeconds(0.6);
    // A fresh install also needs 240 s of lifetime play.
    EXPECT_FALSE(ads.CanShowInterstitialAd());
    RunSeconds(150.0);
    EXPECT_TRUE(ads.CanShowInterstitialAd());
}

TEST_F(AdsManagerTest, CoolDownsCountFromTheLastCompletionOfEachKind) {
    MarketingConfigs configs = OpenConfigs();
    configs.InterstitialSelfCooldown = 90.f;
    configs.InterstitialRewardedCooldown = 60.f;
    configs.IsRewardedAdsBypassed = true;
    // The stored total is written before Start, so it is already in place when the facade comes
    // up.
    Platform::SettingsStore::SetFloat("TotalPlayTime", 1000.f);
    AdsManager& ads = Start(configs);
    RunSeconds(100.0);
    ASSERT_TRUE(ads.CanShowInterstitialAd());

    bool rewarded = false;
    // With the bypass on, the request completes inside the call, so the 60 s count from here:
    // refused after 59 s, allowed after 60.05 s.
    ads.ShowRewarded(RewardedAdCategory::Booster, RewardedAdSource::NormalLevel, "SideReward_Money",
                     [&](bool earned) { rewarded = earned; });
    ASSERT_TRUE(rewarded);
    RunSeconds(59.0);
    EXPECT_FALSE(ads.CanShowInterstitialAd());
    RunSeconds(1.05);
    EXPECT_TRUE(ads.CanShowInterstitialAd());

    ads.ShowInterstitial(InterstitialAdSource::InMeta);
    // The 90 s count from this close, not from the reward: refused after 89 s, allowed after 90.05
    // s.
    ads.InterstitialPanel().Close();
    RunSeconds(89.0);
    EXPECT_FALSE(ads.CanShowInterstitialAd());
    RunSeconds(1.05);
    EXPECT_TRUE(ads.CanShowInterstitialAd());
    // Resetting starts the wait again and does not clear it, so an interstitial allowed a moment
    // ago is refused.
    ads.ResetInterstitialCooldown();
    EXPECT_FALSE(ads.CanShowInterstitialAd());
}

TEST_F(AdsManagerTest, AResumeKeepsInterstitialsBackForTheSafeDuration) {
    MarketingConfigs configs = OpenConfigs();
    configs.InterstitialUnsuspendSessionSafeDuration = 5.f;
    AdsManager& ads = Start(configs);
    // The long run first leaves the suspension as the one thing that can hold the interstitial
    // back in the checks below.
    RunSeconds(300.0);
    ads.SetInterstitialAdsSuspended(true);
    EXPECT_FALSE(ads.CanShowInterstitialAd());
    ads.SetInterstitialAdsSuspended(false);
    RunSeconds(4.9);
    EXPECT_FALSE(ads.CanShowInterstitialAd());
    // The suspension was lifted 4.9 s ago, but this query stays true until the 5 s have passed as
    // well.
    EXPECT_TRUE(ads.IsInterstitialAdsSuspendedWithSafeDuration());
    RunSeconds(0.2);
    EXPECT_TRUE(ads.CanShowInterstitialAd());
}

TEST_F(AdsManagerTest, ARefusedInterstitialNamesItsTestsAndCompletesAtOnce) {
    MarketingConfigs configs = OpenConfigs();
    configs.InterstitialSessionSafeDuration = 90.f;
    configs.MarketingManagerLogLevel = 4;
    AdsManager& ads = Start(configs);
    Platform::LogCapture capture;
    int completed = 0;
    // A caller may continue its flow from the callback, so a refusal has to call it too. It is
    // checked with no frame run in between, and just the cool-down flag in the logged line is
    // False.
    ads.ShowInterstitial(InterstitialAdSource::InMeta, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ads.IsInterstitialOnShow());
    EXPECT_TRUE(capture.Contains("Interstitial show request rejected. (IsInitialized:True, IsAllAdsBlocked:False, "
                                 "IsForcedAdsBlocked:False, IsInterstitialAdsEnabled:True, "
                                 "IsInterstitialAdsReady:True, IsInterstitialCooldownSafe:False)"));
}

TEST_F(AdsManagerTest, ThePreludeWaitsGameTimeAndBlocksRewardedRequests) {
    MarketingConfigs configs = OpenConfigs();
    configs.InterstitialPreludeDuration = 3.f;
    AdsManager& ads = Start(configs);
    RunSeconds(4.1); // rewarded ready
    ASSERT_TRUE(ads.IsRewardedAdsReady());

    int completed = 0;
    ads.ShowInterstitial(InterstitialAdSource::InMeta, [&] { ++completed; });
    EXPECT_EQ(_preludes, (std::vector<float>{3.f}));
    // The show counts as under way from the request on, although the panel opens after the 3 s
    // prelude. That is why the rewarded request below is refused even though rewarded is ready.
    EXPECT_TRUE(ads.IsInterstitialOnShow());
    EXPECT_FALSE(ads.InterstitialPanel().IsShown());

    int rewardedCalls = 0;
    // Starts as true so that the false checked below must have come from the callback.
    bool rewardedResult = true;
    ads.ShowRewarded(RewardedAdCategory::Gatcha, RewardedAdSource::NormalLevel, "MysteryBox", [&](bool earned) {
        ++rewardedCalls;
        rewardedResult = earned;
    });
    EXPECT_EQ(rewardedCalls, 1);
    EXPECT_FALSE(rewardedResult);

    // 2.8 s is inside the 3 s prelude, and 3.1 s is past it.
    RunSeconds(2.8);
    EXPECT_FALSE(ads.InterstitialPanel().IsShown());
    RunSeconds(0.3);
    ASSERT_TRUE(ads.InterstitialPanel().IsShown());
    EXPECT_EQ(Platform::Time::TimeScale(), 0.f);
    ads.InterstitialPanel().Close();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Platform::Time::TimeScale(), 1.f);
    EXPECT_EQ(ads.TotalWatchedInterstitialCount(), 1);
}

TEST_F(AdsManagerTest, NoPreludeShowsAtOnceWithoutItsEvent) {
    AdsManager& ads = Start(OpenConfigs());
    ads.ShowInterstitial(InterstitialAdSource::InMeta);
    EXPECT_TRUE(ads.InterstitialPanel().IsShown());
    EXPECT_TRUE(_preludes.empty());
    ads.InterstitialPanel().ShowPanel(); // ignored while shown
    ads.InterstitialPanel().Close();
    EXPECT_EQ(_interstitialShows, 1);
    EXPECT_FALSE(ads.IsInterstitialOnShow());
}

TEST_F(AdsManagerTest, BypassModeCompletesInsideTheRequest) {
    MarketingConfigs configs = OpenConfigs();
    configs.IsRewardedAdsBypassed = true;
    AdsManager& ads = Start(configs);
    RunSeconds(4.1);
    int started = 0;
    std::vector<std::string> completedOrigins;
    ads.OnRewardedShowStarted.Subscribe([&](std::string) { ++started; });
    ads.OnRewardedShowCompleted.Subscribe(
        [&](bool success, bool earned, std::string origin) { completedOrigins.push_back(origin); });
    // Bypass mode opens no panel, yet completion still sets the scale to 1, even when something
    // else had set it to 0 before the request.
    Platform::Time::SetTimeScale(0.f);

    int calls = 0;
    bool returned = false;
    ads.ShowRewarded(RewardedAdCategory::Upgrade, RewardedAdSource::NormalLevel, "SlotUnlock", [&](bool earned) {
        ++calls;
        EXPECT_TRUE(earned);
        // returned becomes true after ShowRewarded comes back, so this fails if the callback is
        // put off to a later point.
        EXPECT_FALSE(returned);
    });
    returned = true;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(completedOrigins, (std::vector<std::string>{"SlotUnlock"}));
    EXPECT_EQ(ads.TotalWatchedRewardedCount(), 1);
    EXPECT_EQ(Platform::Time::TimeScale(), 1.f);
    EXPECT_FALSE(ads.IsRewardedOnShow());
}

TEST_F(AdsManagerTest, OwningNoAdsStopsInterstitialsButNotRewarded) {
    AdsManager& ads = Start(OpenConfigs());
    RunSeconds(4.1);
    // The block covers interstitials and banners; a rewarded request still goes through its panel
    // and pays out.
    ads.SetForcedAdsBlocked();
    EXPECT_FALSE(ads.CanShowInterstitialAd());
    EXPECT_FALSE(ads.CanShowBannerAd());
    EXPECT_TRUE(ads.CanShowRewardedAd());
    bool earned = false;
    ads.ShowRewarded(RewardedAdCategory::Booster, RewardedAdSource::NormalLevel, "SideReward_Speed",
                     [&](bool reward) { earned = reward; });
    RunSeconds(1.6);
    ads.RewardedPanel().GetReward();
    EXPECT_TRUE(earned);
}

TEST_F(AdsManagerTest, RequestsBeforeStartUpAreRefused) {
    _configs = OpenConfigs();
    // The facade is constructed directly, without StartFacade, so the manager exists but has not
    // been started. The callback must still come, once and with false.
    MarketingManager facade(_configs);
    int calls = 0;
    bool result = true;
    MarketingManager::Ads()->ShowRewarded(RewardedAdCategory::Other, RewardedAdSource::Other, "x", [&](bool earned) {
        ++calls;
        result = earned;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

TEST_F(AdsManagerTest, TheTimeRuleShowsInterstitialsDuringPlay) {
    MarketingConfigs configs = OpenConfigs();
    configs.InterstitialDisplayLogic = DisplayLogic::Incremental;
    configs.InterstitialSelfCooldown = 90.f;
    AdsManager& ads = Start(configs);
    MarketingManager::GameStatus()->LevelPrepared(1, "1");
    // 100 s is past the 90 s cool-down, so what holds the interstitial back here is that the level
    // is prepared but not started.
    RunSeconds(100.0);
    EXPECT_EQ(_interstitialShows, 0); // not in play
    MarketingManager::GameStatus()->LevelStarted(1, "1");
    // Nothing calls ShowInterstitial in this test: the manager starts the show by itself once the
    // level is in play.
    RunSeconds(1.1);
    EXPECT_EQ(_interstitialShows, 1);
    ads.InterstitialPanel().Close();
    RunSeconds(60.0);
    EXPECT_EQ(_interstitialShows, 1); // self cool-down
    // Together with the 60 s above this makes 91 s since the close, just over the 90 s cool-down.
    RunSeconds(31.0);
    EXPECT_EQ(_interstitialShows, 2);
}
