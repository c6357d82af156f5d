/*
 * Plays the part of an ad network using game time and two panels. Prepare connects the panels'
 * events to the base class's show notifications, and OnUpdate finishes the pretend banner load and
 * then drives both panels. Shows are only started here; their start and finish are reported when
 * the panels raise their events, or at once as a failure when there is no panel.
 */
#include "marketing/dummy/DummyAdPlatform.h"

#include "marketing/MarketingConfigs.h"
#include "marketing/dummy/InterstitialDummyPanel.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/time/Time.h"

namespace KaltroGames::Marketing::Ads {

DummyAdPlatform::~DummyAdPlatform() { Unsubscribe(); }

void DummyAdPlatform::Unsubscribe() {
    // The pointers are null until Prepare has run, and the destructor also comes through here.
    if (_interstitialDummyPanel != nullptr) {
        _interstitialDummyPanel->OnShown.Unsubscribe(this);
        _interstitialDummyPanel->OnClosed.Unsubscribe(this);
    }
    if (_rewardedDummyPanel != nullptr) {
        _rewardedDummyPanel->OnShown.Unsubscribe(this);
        _rewardedDummyPanel->OnClosed.Unsubscribe(this);
    }
}

void DummyAdPlatform::Prepare(InterstitialDummyPanel& interstitialPanel, RewardedDummyPanel& rewardedPanel) {
    // Must run before the pointers are replaced, or the earlier panels would keep callbacks that
    // capture this object. It also prevents double subscriptions when the same panels are passed
    // again.
    Unsubscribe();
    _interstitialDummyPanel = &interstitialPanel;
    _rewardedDummyPanel = &rewardedPanel;
    interstitialPanel.Initialize();
    rewardedPanel.Initialize();
    interstitialPanel.OnShown.Subscribe(this, [this] { InterstitialShowStarted(); });
    interstitialPanel.OnClosed.Subscribe(this, [this] { InterstitialShowFinished(true); });
    rewardedPanel.OnShown.Subscribe(this, [this] {
        // The time is stored before the start is announced, so a listener that asks
        // IsRewardedReady already sees the new wait.
        _rewardedDummyLastShowStartTime = Platform::Time::GameTime();
        RewardedShowStarted();
    });
    rewardedPanel.OnClosed.Subscribe(this, [this](bool rewardEarned) { RewardedShowFinished(true, rewardEarned); });
}

void DummyAdPlatform::OnInitialize() {
    // Start-up counts as a show: with a load duration of 5, initialising at time 10 makes the
    // first rewarded ad ready at 15.
    _rewardedDummyLastShowStartTime = Platform::Time::GameTime();
    _bannerDummyLoadCompleteEventSent = false;
    InitializeCompleted(true);
}

void DummyAdPlatform::LoadBanner() {
    _bannerDummyLastLoadRequestTime = Platform::Time::GameTime();
    _bannerLoadRequested = true;
}

void DummyAdPlatform::OnUpdate() {
    // The sent flag limits the report to one per initialisation. Without configs the load simply
    // stays pending.
    if (_bannerLoadRequested && !_bannerDummyLoadCompleteEventSent && Configs() != nullptr &&
        Platform::Time::GameTime() - _bannerDummyLastLoadRequestTime >= Configs()->BannerDummyFakeLoadDuration) {
        _bannerDummyLoadCompleteEventSent = true;
        BannerLoadFinished(true, "");
    }
    if (_interstitialDummyPanel != nullptr) _interstitialDummyPanel->Update();
    if (_rewardedDummyPanel != nullptr) _rewardedDummyPanel->Update();
}

bool DummyAdPlatform::IsRewardedReady() {
    // Without configs the wait is zero, so a rewarded ad is ready immediately.
    const float loadDuration = Configs() != nullptr ? Configs()->RewardedDummyFakeLoadDuration : 0.f;
    return Platform::Time::GameTime() - _rewardedDummyLastShowStartTime >= loadDuration;
}

void DummyAdPlatform::ShowInterstitial(InterstitialAdSource) {
    if (_interstitialDummyPanel != nullptr) {
        _interstitialDummyPanel->ShowPanel();
    } else {
        // Reports the failure straight away, since no panel exists that could later raise
        // OnClosed.
        InterstitialShowFinished(false);
    }
}

void DummyAdPlatform::ShowRewarded(RewardedAdCategory, RewardedAdSource, std::string_view) {
    if (_rewardedDummyPanel != nullptr) {
        _rewardedDummyPanel->ShowPanel();
    } else {
        RewardedShowFinished(false, false);
    }
}

void DummyAdPlatform::CancelFullscreenShow() {
    if (_interstitialDummyPanel != nullptr) _interstitialDummyPanel->Cancel();
    if (_rewardedDummyPanel != nullptr) _rewardedDummyPanel->Cancel();
}

} // namespace KaltroGames::Marketing::Ads
