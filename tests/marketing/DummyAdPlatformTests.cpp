// The test ad platform and its placeholder panels, answered in code: rewarded readiness and
// the delayed panel, close or reward, completion exactly once, the time-out for a show that
// never reports back, the time-scale hooks, and the fake banner load.
#include "marketing/Ads/AdsManager.h"
#include "marketing/dummy/DummyAdPlatform.h"
#include "marketing/dummy/InterstitialDummyPanel.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/time/Time.h"
#include "tests/marketing/MarketingTestSupport.h"

#include <vector>

using namespace KaltroGames::Marketing;
using namespace KaltroGames::Marketing::Ads;

namespace {

// Runs the dummy ad platform behind AdsManager and plays the user's part by calling Close or
// GetReward on its panels. A test starts the facade, waits about four seconds until a rewarded
// advertisement is ready, sends a Request and moves time past the panel's delay before answering.
// Each answer is appended to _results, so its length shows whether a request was answered once,
// twice or not at all.
class DummyAdPlatformTest : public MarketingTest {
protected:
    AdsManager& Start(MarketingConfigs configs = OpenConfigs()) {
        _facade = StartFacade(configs);
        RunFrames(1);
        return *MarketingManager::Ads();
    }
    void Request(AdsManager& ads) {
        ads.ShowRewarded(RewardedAdCategory::Upgrade, RewardedAdSource::NormalLevel, "SlotUnlock",
                         [this](bool earned) { _results.push_back(earned); });
    }
    std::vector<bool> _results;
};

} // namespace

TEST_F(DummyAdPlatformTest, ARewardedPanelShowsLateAndClosingGivesNoReward) {
    AdsManager& ads = Start();
    ASSERT_NE(dynamic_cast<DummyAdPlatform*>(ads.AdPlatform()), nullptr);
    RunSeconds(3.8);
    EXPECT_FALSE(ads.IsRewardedAdsReady());
    RunSeconds(0.3);
    ASSERT_TRUE(ads.IsRewardedAdsReady());

    Request(ads);
    EXPECT_TRUE(ads.IsRewardedOnShow());
    EXPECT_TRUE(ads.RewardedPanel().IsDelayingShowPanel());
    // The refused request is answered at once, so the first false in _results belongs to it, while
    // the earlier request is still waiting for its panel.
    Request(ads); // a second request while the first is on show
    EXPECT_EQ(_results, (std::vector<bool>{false}));
    // The call must not cut the delay short: the panel is still hidden after 1.4 s and open after
    // 1.55 s.
    ads.RewardedPanel().ShowPanel(); // ignored while pending

    RunSeconds(1.4);
    EXPECT_FALSE(ads.RewardedPanel().IsShown());
    RunSeconds(0.15);
    ASSERT_TRUE(ads.RewardedPanel().IsShown());
    EXPECT_EQ(Platform::Time::TimeScale(), 0.f);

    ads.RewardedPanel().Close();
    // This second false is the answer to the first request.
    EXPECT_EQ(_results, (std::vector<bool>{false, false}));
    EXPECT_EQ(Platform::Time::TimeScale(), 1.f);
    EXPECT_EQ(ads.TotalWatchedRewardedCount(), 1); // watched, without the reward
    ads.RewardedPanel().GetReward();                // nothing left to answer
    EXPECT_EQ(_results.size(), 2u);
}

TEST_F(DummyAdPlatformTest, GetRewardGivesTrueAndReadinessReturnsFourSecondsAfterTheShow) {
    AdsManager& ads = Start();
    RunSeconds(4.1);
    Request(ads);
    RunSeconds(1.6);
    ads.RewardedPanel().GetReward();
    EXPECT_EQ(_results, (std::vector<bool>{true}));
    EXPECT_FALSE(ads.IsRewardedOnShow());
    // Readiness is gone 0.1 s after the reward and is back once 4.1 s have passed.
    RunSeconds(0.1);
    EXPECT_FALSE(ads.IsRewardedAdsReady());
    RunSeconds(4.0);
    EXPECT_TRUE(ads.IsRewardedAdsReady());
}

TEST_F(DummyAdPlatformTest, ThePanelDelayRunsOnUnscaledTime) {
    AdsManager& ads = Start();
    RunSeconds(4.1);
    Request(ads);
    // Scaled time stands still from here on, so a delay counted in it would not end and the panel
    // would stay hidden.
    Platform::Time::SetTimeScale(0.f); // another holder pauses the game
    RunSeconds(1.6);
    EXPECT_TRUE(ads.RewardedPanel().IsShown());
    ads.RewardedPanel().GetReward();
    EXPECT_EQ(_results, (std::vector<bool>{true}));
}

TEST_F(DummyAdPlatformTest, AShowThatNeverReportsBackEndsAsFailedAtTheTimeOut) {
    MarketingConfigs configs = OpenConfigs();
    configs.FullscreenAdTimeout = 10.f;
    AdsManager& ads = Start(configs);
    RunSeconds(4.1);
    int failures = 0;
    ads.OnRewardedShowCompleted.Subscribe([&](bool success, bool, std::string) { failures += success ? 0 : 1; });
    Request(ads);
    // The panel opens during this wait and sets the time scale to 0, so the 10 s limit has to
    // count unscaled time. After 9.5 s there is no answer yet; at 10.1 s the show ends as failed,
    // the panel is hidden and the scale is 1 again.
    RunSeconds(9.5);
    EXPECT_TRUE(_results.empty());
    RunSeconds(0.6);
    EXPECT_EQ(_results, (std::vector<bool>{false}));
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(ads.IsRewardedOnShow());
    EXPECT_FALSE(ads.RewardedPanel().IsShown());
    EXPECT_EQ(Platform::Time::TimeScale(), 1.f);
    ads.RewardedPanel().GetReward(); // too late: nothing
    EXPECT_EQ(_results.size(), 1u);

    // Later requests work again.
    RunSeconds(4.1);
    Request(ads);
    RunSeconds(1.6);
    ads.RewardedPanel().GetReward();
    EXPECT_EQ(_results, (std::vector<bool>{false, true}));
}

TEST_F(DummyAdPlatformTest, TheTimeScaleHooksReplaceTheDirectScaleChanges) {
    int pauses = 0;
    int resumes = 0;
    // With hooks set, the manager calls them in place of changing the time scale. The scale
    // therefore stays 1 with the panel open, and each show, rewarded or interstitial, gives one
    // pause and one resume.
    MarketingManager::SetTimeScaleHooks([&] { ++pauses; }, [&] { ++resumes; });
    AdsManager& ads = Start();
    RunSeconds(4.1);
    Request(ads);
    RunSeconds(1.6);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(Platform::Time::TimeScale(), 1.f); // left to the hook
    ads.RewardedPanel().Close();
    EXPECT_EQ(resumes, 1);

    ads.ShowInterstitial(InterstitialAdSource::InMeta);
    ads.InterstitialPanel().Close();
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(resumes, 2);
}

TEST_F(DummyAdPlatformTest, TheFakeBannerLoadsOnceAfterItsDuration) {
    AdsManager& ads = Start();
    int loads = 0;
    ads.OnBannerLoadFinished.Subscribe([&](bool success, std::string) { loads += success ? 1 : 0; });
    // The load finishes between 2.8 s and 3.1 s. The 5 s further on show that it does not repeat.
    RunSeconds(2.8);
    EXPECT_EQ(loads, 0);
    RunSeconds(0.3);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(ads.IsBannerAdsReady());
    EXPECT_FALSE(ads.IsBannerBackgroundActive()); // the test platform draws its own
    RunSeconds(5.0);
    EXPECT_EQ(loads, 1);
    EXPECT_FLOAT_EQ(ads.AdPlatform()->GetBannerHeight(), 50.f);
}

TEST_F(DummyAdPlatformTest, AnAnswerFromInsideTheShowStartCompletesOnceAndLeavesTheFlagsClear) {
    AdsManager& ads = Start();
    RunSeconds(4.1);
    // The reward is given while the manager is still announcing the start. If it set its on-show
    // state after raising this event, the state would outlive the finished show and the checks
    // below would find it true.
    ads.OnRewardedShowStarted.Subscribe([&](std::string) { ads.RewardedPanel().GetReward(); });
    Request(ads);
    RunSeconds(1.6);
    EXPECT_EQ(_results, (std::vector<bool>{true}));
    EXPECT_FALSE(ads.IsRewardedOnShow());
    EXPECT_FALSE(ads.RewardedPanel().IsShown());
    EXPECT_EQ(Platform::Time::TimeScale(), 1.f);
}

TEST_F(DummyAdPlatformTest, ACompletionMayAskForTheNextAdvertisement) {
    MarketingConfigs configs = OpenConfigs();
    configs.IsRewardedAdsBypassed = true;
    AdsManager& ads = Start(configs);
    RunSeconds(4.1);
    std::vector<bool> chained;
    ads.ShowRewarded(RewardedAdCategory::Booster, RewardedAdSource::NormalLevel, "SideReward_Money", [&](bool first) {
        chained.push_back(first);
        // The second request is made from inside the first one's callback. The first show must
        // already be cleared by then, or this request would be refused with false like one made
        // during a show.
        ads.ShowRewarded(RewardedAdCategory::Booster, RewardedAdSource::NormalLevel, "SideReward_Speed",
                         [&](bool second) { chained.push_back(second); });
    });
    // Bypassed requests complete inside the call, so both answers are here without running a
    // frame.
    EXPECT_EQ(chained, (std::vector<bool>{true, true}));
    EXPECT_EQ(ads.TotalWatchedRewardedCount(), 2);
}
