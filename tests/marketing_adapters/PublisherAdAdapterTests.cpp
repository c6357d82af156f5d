// The publisher ad adapter over the simulated advertisement service, through the service's
// screens tapped with the pointer: every row of the adapter's call and report tables, the
// retries and reloads, the rewarded results (an unknown one included), leaving the service
// when destroyed, a restarted adapter on the started service, and the advertisement manager
// on top (a skipped rewarded counts as watched but pays nothing).
#include "marketing/Ads/AdsManager.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/adapters/OlvastMaxAdPlatform.h"
#include "marketing/adapters/SimulatedAdMediationService.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "tests/marketing_adapters/MarketingScreenTest.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace KaltroGames;
using AdMediation::SimulatedAdMediationService;
using AdMediation::SimulatedAdScreens;
using AdMediation::SimulatedAdServiceSettings;
using Marketing::Ads::OlvastMaxAdPlatform;
using Marketing::ProcessStatus;
using Target = SimulatedAdScreens::Target;
using FormatState = SimulatedAdMediationService::FormatState;

namespace {

// One service instance serves the whole process and outlives a test, which is why the fixture
// resets it both before and after.
SimulatedAdMediationService& Service() { return SimulatedAdMediationService::Instance(); }

// Seconds chosen apart so that each step of a flow lands between two of them.
SimulatedAdServiceSettings FastSettings() {
    // Initialising and loading take 1 s each, so the first advertisements are ready at about 2 s
    // and the tests wait 2.2. A failed load is tried again after 2 s and takes 1 s more. With both
    // failure rates at 0 nothing depends on chance unless a test asks for it.
    SimulatedAdServiceSettings settings;
    settings.InitializeDelay = 1.f;
    settings.LoadDelay = 1.f;
    settings.LoadFailureRate = 0.f;
    settings.RetryDelay = 2.f;
    settings.InterstitialCloseDelay = 2.f;
    settings.RewardedDuration = 3.f;
    settings.RewardedPlayFailureRate = 0.f;
    return settings;
}

} // namespace

// Most tests drive the adapter directly: StartAdapter records its events as text lines, time is
// run forward, Tap works the service's screens, and TakeEvents hands over the lines to compare.
// The last two tests start the whole marketing facade instead and look at the advertisement
// manager.
class PublisherAdAdapterTest : public MarketingScreenTest {
protected:
    void SetUp() override {
        MarketingScreenTest::SetUp();
        Service().Reset();
        Service().UseSettings(FastSettings());
        _configs = OpenConfigs();
    }
    void TearDown() override {
        // The adapter goes while the service is still in its used state, since its destruction
        // takes its subscriptions off the service. The reset then finds no listener of this test's
        // adapter.
        _adapter.reset();
        _facade.reset();
        // A static pointer outlives the fixture, so it is cleared for the next test.
        MarketingConfigs::Instance = nullptr;
        Service().Reset();
        Platform::Scene::Clear(true);
        MarketingScreenTest::TearDown();
    }

    // Starts from FastSettings on every call, so changes do not add up: a second call drops what
    // the first one changed.
    static void UseSettings(void (*change)(SimulatedAdServiceSettings&)) {
        SimulatedAdServiceSettings settings = FastSettings();
        change(settings);
        Service().UseSettings(settings);
    }

    // A new adapter, initialised, its events written down as lines.
    void StartAdapter() {
        // The new adapter is constructed before the assignment destroys a previous one, so both
        // exist for a moment. Tests that need the old one gone first reset _adapter themselves.
        _adapter = std::make_unique<OlvastMaxAdPlatform>();
        OlvastMaxAdPlatform& a = *_adapter;
        auto add = [this](std::string line) { _events.push_back(std::move(line)); };
        auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
        // The error text follows a blank even when it is empty, which is why the expected lines of
        // successful loads end in a space.
        a.OnBannerLoadFinished.Subscribe(this, [=](bool ok, std::string error) { add("banner " + flag(ok) + " " + error); });
        a.OnInterstitialLoadFinished.Subscribe(this, [=](bool ok, std::string error) {
            add("interstitial loaded " + flag(ok) + " " + error);
        });
        a.OnInterstitialShowStarted.Subscribe(this, [=] { add("interstitial started"); });
        a.OnInterstitialShowCompleted.Subscribe(this, [=](bool ok) { add("interstitial finished " + flag(ok)); });
        a.OnRewardedLoadFinished.Subscribe(this, [=](bool ok, std::string error) {
            add("rewarded loaded " + flag(ok) + " " + error);
        });
        a.OnRewardedShowStarted.Subscribe(this, [=] { add("rewarded started"); });
        // The first flag tells whether the show ended properly, the second whether the reward is
        // due. A skipped show gives "true false".
        a.OnRewardedShowCompleted.Subscribe(this, [=](bool ok, bool reward) {
            add("rewarded finished " + flag(ok) + " " + flag(reward));
        });
        // Initialised after the subscriptions, so that no event can come before its listener.
        a.Initialize(_configs);
    }

    // Presses and releases the pointer on a target of the service's screens.
    static bool Tap(Target target) {
        Platform::Vector2 point;
        // False means that the target has no point on the screen. True says only that the tap was
        // made: a close button still waiting for its countdown is tapped without effect.
        if (!Service().Screens().ButtonScreenPoint(target, point)) return false;
        // One frame down and two after the release, so a tap moves the test on by three frames.
        TapAt(point, 2);
        return true;
    }

    // Empties the list as it returns it, so an expectation covers just the events since the
    // previous call.
    std::vector<std::string> TakeEvents() { return std::exchange(_events, {}); }

    std::unique_ptr<OlvastMaxAdPlatform> _adapter;
    std::vector<std::string> _events;
};

TEST_F(PublisherAdAdapterTest, BecomesDoneWhenTheServiceReportsInitialisedWithDebugOff) {
    StartAdapter();
    EXPECT_EQ(Service().State(), SimulatedAdMediationService::ServiceState::Starting);
    // 0.8 s lies short of the 1 s delay, and 0.4 s more makes 1.2 s, past it.
    RunSeconds(0.8);
    EXPECT_NE(_adapter->InitializeStatus(), ProcessStatus::Done) << "not before the service's delay";
    RunSeconds(0.4);
    EXPECT_EQ(_adapter->InitializeStatus(), ProcessStatus::Done);
    EXPECT_FALSE(Service().IsDebugMode());
    EXPECT_TRUE(_adapter->IsBannerBackgroundAutoHandled());
    EXPECT_FALSE(_adapter->IsInterstitialAutoHandled());
    EXPECT_FLOAT_EQ(_adapter->GetBannerHeight(), 50.f);
    EXPECT_FALSE(_adapter->IsDummy());
}

TEST_F(PublisherAdAdapterTest, AServiceThatNeverStartsLeavesThePlatformWorking) {
    UseSettings([](SimulatedAdServiceSettings& s) { s.NeverInitialize = true; });
    StartAdapter();
    // Far longer than the 2 s that a normal start and first load need, so a late event would have
    // shown up.
    RunSeconds(30.0);
    EXPECT_NE(_adapter->InitializeStatus(), ProcessStatus::Done);
    EXPECT_FALSE(_adapter->IsInterstitialReady());
    EXPECT_FALSE(_adapter->IsRewardedReady());
    EXPECT_TRUE(TakeEvents().empty()) << "nothing loads before the service is ready";
}

TEST_F(PublisherAdAdapterTest, BannerLoadsWithAutomaticShowingAndFollowsShowHideDestroy) {
    StartAdapter();
    RunSeconds(1.2);
    // The two fullscreen loads start by themselves at about 1 s and end at 2 s. This one starts at
    // 1.2 s and ends at 2.2 s, so the banner line comes last.
    _adapter->LoadBanner();
    EXPECT_FALSE(Service().Screens().IsBannerShown());
    RunSeconds(1.2);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"interstitial loaded true ", "rewarded loaded true ", "banner true "}));
    EXPECT_TRUE(Service().Screens().IsBannerShown()) << "shown once loaded (automatic showing)";

    _adapter->HideBanner();
    EXPECT_FALSE(Service().Screens().IsBannerShown());
    _adapter->ShowBanner();
    EXPECT_TRUE(Service().Screens().IsBannerShown());
    // A tap on the strip is a click: the adapter ignores it.
    EXPECT_TRUE(Tap(Target::Banner));
    EXPECT_TRUE(TakeEvents().empty());
    // Hiding keeps the loaded banner, so ShowBanner brings it back; destroying returns the format
    // to Idle, and a new load would be needed.
    _adapter->DestroyBanner();
    EXPECT_FALSE(Service().Screens().IsBannerShown());
    EXPECT_EQ(Service().BannerState(), FormatState::Idle);
    _adapter->ShowBanner();
    EXPECT_FALSE(Service().Screens().IsBannerShown()) << "a destroyed banner has nothing to show";
}

TEST_F(PublisherAdAdapterTest, FailedLoadsReportAndRetryBannerTextKeptInterstitialErrorLost) {
    // With a rate of 1 every load fails. The interstitial's line has an empty error where the
    // banner's has the service's text, and the rewarded failure leaves no line.
    UseSettings([](SimulatedAdServiceSettings& s) { s.LoadFailureRate = 1.f; });
    StartAdapter();
    RunSeconds(1.2);
    _adapter->LoadBanner();
    RunSeconds(1.2);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"interstitial loaded false ",
                                                      "banner false No fill (simulated network)"}))
        << "a failed rewarded load is ignored";
    EXPECT_EQ(Service().InterstitialLoadAttempts(), 1);
    // The clock goes from 2.4 s to 5.5 s. The interstitial failed at 2 s, tries again at 4 s and
    // fails at 5 s; the banner follows 0.2 s later. Third attempts would start at about 7 s, so
    // both counts stand at 2.
    RunSeconds(3.1); // retry delay and the load again
    EXPECT_EQ(Service().InterstitialLoadAttempts(), 2);
    EXPECT_EQ(Service().BannerLoadAttempts(), 2);
    EXPECT_FALSE(_adapter->IsInterstitialReady());
    EXPECT_FALSE(Service().Screens().IsBannerShown());
}

TEST_F(PublisherAdAdapterTest, SeededFailuresRepeatAndLoadsSucceedOnARetry) {
    auto attemptsUntilReady = [this](uint32_t seed) {
        SimulatedAdServiceSettings settings = FastSettings();
        settings.LoadFailureRate = 0.5f;
        settings.Seed = seed;
        // Both runs of a seed must start from the same service state, or their attempt counts
        // could not be compared.
        Service().Reset();
        Service().UseSettings(settings);
        StartAdapter();
        // Gives up after 200 s, room for over 60 attempts at 3 s each, so that a load that never
        // succeeds fails the test instead of hanging it.
        for (int i = 0; i < 400 && !_adapter->IsInterstitialReady(); ++i) RunSeconds(0.5);
        return Service().InterstitialLoadAttempts();
    };
    int first = 0;
    bool retried = false;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        first = attemptsUntilReady(seed);
        ASSERT_TRUE(_adapter->IsInterstitialReady()) << "seed " << seed;
        EXPECT_EQ(attemptsUntilReady(seed), first) << "the same seed, the same failures";
        retried = retried || first > 1;
    }
    // All six seeds succeeding at once would be about a 1 in 64 chance. The seeds are fixed, so
    // the outcome does not change from run to run.
    EXPECT_TRUE(retried) << "half of the loads fail: some seed needs a retry";
}

TEST_F(PublisherAdAdapterTest, InterstitialShowsWithPlacementClosesAfterCountdownAndReloads) {
    StartAdapter();
    RunSeconds(2.2);
    ASSERT_TRUE(_adapter->IsInterstitialReady());
    // Drops the lines of the first loads, so that the next comparison starts with the show.
    TakeEvents();

    _adapter->ShowInterstitial(Marketing::Ads::InterstitialAdSource::LevelComplete);
    RunFrames(1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"interstitial started"}));
    SimulatedAdScreens& screens = Service().Screens();
    EXPECT_EQ(screens.FullscreenKind(), SimulatedAdScreens::Kind::Interstitial);
    EXPECT_EQ(screens.DetailText(), "Placement:\nLevelComplete") << "the converted placement";
    EXPECT_FALSE(_adapter->IsInterstitialReady()) << "the shown one is used up";
    EXPECT_EQ(screens.CountdownText(), "Close in 2 s");
    // The tap finds the button but comes before the 2 s countdown is over, so the screen stays.
    EXPECT_TRUE(Tap(Target::Close));
    EXPECT_TRUE(screens.IsFullscreenShown()) << "the close button waits for the countdown";
    EXPECT_TRUE(Tap(Target::Advertisement));
    EXPECT_TRUE(TakeEvents().empty()) << "a click is ignored";

    RunSeconds(2.0);
    EXPECT_TRUE(screens.IsCloseEnabled());
    EXPECT_TRUE(Tap(Target::Close));
    EXPECT_FALSE(screens.IsFullscreenShown());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"interstitial finished true"}));
    // The reload starts when the show ends and takes 1 s.
    RunSeconds(1.1);
    EXPECT_TRUE(_adapter->IsInterstitialReady()) << "loaded again after the show";
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"interstitial loaded true "}));

    // Nothing loaded: the show fails at once, without a start.
    UseSettings([](SimulatedAdServiceSettings& s) { s.LoadFailureRate = 1.f; });
    // The advertisement loaded before the settings changed can still be shown. It is used up here
    // so that the later show has nothing loaded.
    _adapter->ShowInterstitial(Marketing::Ads::InterstitialAdSource::InLevel);
    EXPECT_TRUE(TakeEvents().empty()) << "reported on the main loop, not inside the call";
    RunFrames(1);
    // Too early to close: this tap only proves that the screen is up. The one after 2.1 s closes
    // it.
    ASSERT_TRUE(Tap(Target::Close));
    RunSeconds(2.1);
    ASSERT_TRUE(Tap(Target::Close));
    TakeEvents();
    // Just three frames after the close the 1 s reload cannot have brought anything. The show is
    // still answered with a finished line, so a waiting caller is not left hanging.
    _adapter->ShowInterstitial(Marketing::Ads::InterstitialAdSource::InLevel);
    RunFrames(1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"interstitial finished false"}));
    EXPECT_FALSE(screens.IsFullscreenShown());
}

TEST_F(PublisherAdAdapterTest, RewardedResultsDecideTheReport) {
    struct Case {
        const char* Name;
        float PlayFailureRate;
        bool ShowFirst;     // the rewarded screen comes up
        // The rewarded lasts 3 s: 3.1 s runs past the end and earns the reward, 1 s leaves it
        // unearned.
        double WatchSeconds; // before the close (or skip) tap
        std::vector<std::string> Events;
    };
    const Case cases[] = {
        {"watched to the end", 0.f, true, 3.1, {"rewarded started", "rewarded finished true true"}},
        {"skipped", 0.f, true, 1.0, {"rewarded started", "rewarded finished true false"}},
        {"failed to play", 1.f, false, 0.0, {"rewarded finished false false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The old adapter goes before the service is reset, so that each row begins with one
        // adapter on a fresh service.
        _adapter.reset();
        Service().Reset();
        SimulatedAdServiceSettings settings = FastSettings();
        settings.RewardedPlayFailureRate = c.PlayFailureRate;
        Service().UseSettings(settings);
        StartAdapter();
        RunSeconds(2.2);
        ASSERT_TRUE(_adapter->IsRewardedReady());
        TakeEvents();
        _adapter->ShowRewarded(Marketing::Ads::RewardedAdCategory::Upgrade, Marketing::Ads::RewardedAdSource::NormalLevel,
                               "SlotUnlock");
        RunFrames(1);
        EXPECT_EQ(Service().Screens().IsFullscreenShown(), c.ShowFirst);
        if (c.ShowFirst) {
            EXPECT_EQ(Service().Screens().CloseText(), "Skip");
            // Taps on the advertisement are clicks, ignored.
            EXPECT_TRUE(Tap(Target::Advertisement));
            RunSeconds(c.WatchSeconds);
            EXPECT_TRUE(Tap(Target::Close));
        }
        // The failed row has no tap to run frames for it; its report comes through the main loop
        // like the others.
        RunFrames(1);
        EXPECT_EQ(TakeEvents(), c.Events);
        EXPECT_FALSE(Service().Screens().IsFullscreenShown());
        // A show that failed to play also uses up its advertisement, so all rows wait for the 1 s
        // reload.
        RunSeconds(1.1);
        EXPECT_TRUE(_adapter->IsRewardedReady()) << "loaded again";
    }
}

TEST_F(PublisherAdAdapterTest, RewardedScreenCountsDownAndNamesTheItem) {
    StartAdapter();
    RunSeconds(2.2);
    _adapter->ShowRewarded(Marketing::Ads::RewardedAdCategory::Booster, Marketing::Ads::RewardedAdSource::Shop, "Upgrade_Speed");
    RunFrames(1);
    EXPECT_EQ(Service().Screens().DetailText(), "Reward for:\nUpgrade_Speed") << "the origin as the item name";
    EXPECT_EQ(Service().Screens().CountdownText(), "Reward in 3 s");
    // The countdown rounds up: a frame into the show it still reads 3, and after 1 s more, with
    // just under 2 s left, it reads 2.
    RunSeconds(1.0);
    EXPECT_EQ(Service().Screens().CountdownText(), "Reward in 2 s");
    // 3.1 s in all, past the 3 s duration: the reward is earned, and the button that skipped now
    // closes.
    RunSeconds(2.1);
    EXPECT_EQ(Service().Screens().CountdownText(), "Reward earned");
    EXPECT_EQ(Service().Screens().CloseText(), "Close");
}

TEST_F(PublisherAdAdapterTest, AnUnknownRewardedResultEndsTheShowAsFailedWithAWarning) {
    // The level must let warnings through, or the line looked for below would not be written.
    Marketing::Utilities::SDKLog::SetLogLevel(Marketing::Utilities::LogLevel::Warning, true);
    Platform::LogCapture log;
    StartAdapter();
    RunSeconds(2.2);
    TakeEvents();
    // 9 is not a result the adapter knows. It is queued without a show, so no started line comes
    // before the finished one.
    Service().QueueRewardedResult(static_cast<AdMediation::RewardedResult>(9));
    RunFrames(1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"rewarded finished false false"}));
    EXPECT_TRUE(log.Contains("Rewarded result 9", Platform::LogLevel::Warning));
}

TEST_F(PublisherAdAdapterTest, LeavesTheServiceWhenDestroyedAndANewAdapterBecomesDone) {
    StartAdapter();
    RunSeconds(2.2);
    ASSERT_EQ(_adapter->InitializeStatus(), ProcessStatus::Done);
    _adapter->ShowRewarded(Marketing::Ads::RewardedAdCategory::Other, Marketing::Ads::RewardedAdSource::Other, "");
    RunFrames(1);
    _adapter.reset(); // the scene restarted with the advertisement on screen
    // The service lives on after the adapter, and a handler left behind would call into a
    // destroyed object.
    EXPECT_FALSE(Service().OnInitialized.HasSubscribers());
    EXPECT_FALSE(Service().OnRewardedResult.HasSubscribers());
    EXPECT_FALSE(Service().OnBannerLoaded.HasSubscribers());
    // The screen belongs to the service, so it is still there to be closed after the adapter has
    // gone.
    ASSERT_TRUE(Tap(Target::Close)); // its result reaches nobody
    TakeEvents();

    StartAdapter();
    // One frame is enough, because the service is already running and its 1 s delay does not apply
    // again.
    RunFrames(1);
    EXPECT_EQ(_adapter->InitializeStatus(), ProcessStatus::Done) << "initialising the started service reports again";
    // The earlier show used up the loaded rewarded, so a new load of 1 s has to end first.
    RunSeconds(1.1);
    EXPECT_TRUE(_adapter->IsRewardedReady());
}

TEST_F(PublisherAdAdapterTest, AFullscreenAdvertisementTakenWithItsSceneEndsWithoutTheReward) {
    StartAdapter();
    RunSeconds(2.2);
    _adapter->ShowRewarded(Marketing::Ads::RewardedAdCategory::Other, Marketing::Ads::RewardedAdSource::Other, "");
    RunFrames(1);
    TakeEvents();
    // Clearing the scene takes the service's screen with it. The show must still end with a
    // report, or the game would wait for it forever.
    Platform::Scene::Clear(true);
    RunFrames(1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"rewarded finished true false"}));
    // Time for the 1 s reload, without which the second show would have nothing to play.
    RunSeconds(1.1);
    _adapter->ShowRewarded(Marketing::Ads::RewardedAdCategory::Other, Marketing::Ads::RewardedAdSource::Other, "");
    RunFrames(1);
    EXPECT_TRUE(Service().Screens().IsFullscreenShown()) << "the screen is made again in the new scene";
}

TEST_F(PublisherAdAdapterTest, TheManagerUsesTheAdapterAndASkippedRewardedPaysNothing) {
    MarketingConfigs configs = OpenConfigs();
    // Selects the publisher adapter instead of the test platform; the cast further down checks
    // that the manager really holds it.
    configs.UseDummyPlatforms = false;
    configs.RemoteConfigFilePath = (TempFolder() / "remote_config.json").string();
    configs.AnalyticsRecordFilePath = (TempFolder() / "analytics.jsonl").string();
    configs.LocalStoreSettingsFilePath = (TempFolder() / "local_store.json").string();
    configs.LocalStoreRecordFilePath = (TempFolder() / "store.purchases.json").string();
    ::setenv("NUMBERDROP_TEST_ADS", "0", 1); // as in an ordinary run
    // The environment belongs to the whole process, so the variable is 0 just while the facade
    // starts and is put back to 1 for the tests that follow.
    _facade = StartFacade(configs);
    ::setenv("NUMBERDROP_TEST_ADS", "1", 1);
    Marketing::Ads::AdsManager* ads = Marketing::MarketingManager::Ads();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(dynamic_cast<OlvastMaxAdPlatform*>(ads->AdPlatform()), nullptr);
    // Start and load end at about 2 s; the rest is left for the manager to load and show the
    // banner.
    RunSeconds(2.5);
    ASSERT_TRUE(ads->IsRewardedAdsReady());
    EXPECT_TRUE(Service().Screens().IsBannerShown()) << "the manager loads the banner once ready";
    // 50 units of a 360-unit-wide screen kept clear at the bottom: 150 of 1080 pixels.
    EXPECT_FLOAT_EQ(ads->BannerScreenHeight(), 150.f);

    std::vector<int> answers;
    auto request = [&] {
        ads->ShowRewarded(Marketing::Ads::RewardedAdCategory::Upgrade, Marketing::Ads::RewardedAdSource::NormalLevel,
                          "SlotUnlock", [&](bool reward) { answers.push_back(reward ? 1 : 0); });
    };
    request();
    RunFrames(2);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 0.f) << "game time stops while it is on screen";
    // Tapped a few frames into the 3 s, so this is a skip: the show counts as watched but the
    // answer is false.
    ASSERT_TRUE(Tap(Target::Close));
    EXPECT_EQ(answers, (std::vector<int>{0}));
    EXPECT_EQ(ads->TotalWatchedRewardedCount(), 1) << "a skipped one counts as watched";
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1.f);
    EXPECT_FALSE(ads->IsRewardedOnShow());

    RunSeconds(1.2);
    request();
    RunFrames(2);
    // Game time stands still during the show, yet the reward is earned after 3 s, so the service's
    // countdown does not follow the time scale.
    RunSeconds(3.1);
    ASSERT_TRUE(Tap(Target::Close));
    // The list keeps both answers, which also shows that no request was answered twice.
    EXPECT_EQ(answers, (std::vector<int>{0, 1}));
    EXPECT_EQ(ads->TotalWatchedRewardedCount(), 2);

    // Owning no-ads takes the banner away, and its room with it.
    ads->SetForcedAdsBlocked();
    // Lets the block take effect through the main loop before the banner is checked.
    RunFrames(2);
    EXPECT_FALSE(Service().Screens().IsBannerShown());
    EXPECT_FLOAT_EQ(ads->BannerScreenHeight(), 0.f);
}

TEST_F(PublisherAdAdapterTest, TheTestPlatformKeepsNoRoomForABanner) {
    MarketingConfigs configs = OpenConfigs(); // the test platforms
    configs.BannerDummyFakeLoadDuration = 0.f;
    _facade = StartFacade(configs);
    Marketing::Ads::AdsManager* ads = Marketing::MarketingManager::Ads();
    ASSERT_NE(ads, nullptr);
    RunSeconds(1.0);
    // A ready banner alone does not reserve room: the publisher adapter gives 150 pixels here, the
    // test platform 0.
    ASSERT_TRUE(ads->IsBannerAdsReady());
    EXPECT_FLOAT_EQ(ads->BannerScreenHeight(), 0.f) << "it draws no banner";
    EXPECT_FALSE(Service().Screens().IsBannerShown());
}
