#pragma once
// AdsManager: the marketing library's advertisements: one banner, interstitials and rewarded
// advertisements through one ad platform (the publisher adapter over the advertisement
// service; the Dummy test platform with its placeholder panels when none is found, in the
// editor, with UseDummyPlatforms or NUMBERDROP_TEST_ADS=1). It owns every rule on whether an
// advertisement may show now: configuration switches, the no-ads block, readiness, one
// full-screen advertisement at a time, interstitial cool-downs and safe durations,
// suspension with its post-resume guard, and the prelude countdown. Game time is paused
// while a full-screen advertisement is on screen (through TimeScaleHooks). A request the
// platform never answers is finished as failed after FullscreenAdTimeout seconds of
// unscaled time. Reached from the game as MarketingManager::Ads().
#include "marketing/Ads/AdPlatformBase.h"
#include "marketing/Ads/InterstitialAdSource.h"
#include "marketing/Ads/RewardedAdCategory.h"
#include "marketing/Ads/RewardedAdSource.h"
#include "marketing/ManagerBase.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace KaltroGames::Marketing::Ads {

class InterstitialDummyPanel;
class RewardedDummyPanel;

class AdsManager : public ManagerBase {
public:
    static constexpr float DpReferenceDpiValue = 160.f;
    static constexpr std::string_view TotalWatchedInterstitialCountKey = "TotalWatchedInterstitialCount";
    static constexpr std::string_view TotalWatchedRewardedCountKey = "TotalWatchedRewardedCount";

    using RewardedCompletion = std::function<void(bool rewardEarned)>;
    using InterstitialCompletion = std::function<void()>;

    struct ShowInterstitialData {
        InterstitialAdSource Source = InterstitialAdSource::Other;
        InterstitialCompletion CompleteCallback;
    };
    struct ShowRewardedData {
        RewardedAdCategory Category = RewardedAdCategory::Other;
        RewardedAdSource Source = RewardedAdSource::Other;
        std::string Origin;
        RewardedCompletion CompleteCallback;
    };

    AdsManager();
    ~AdsManager() override;

    // Requests.
    // Completion runs exactly once: at once with false when refused, at once with true in
    // bypass mode, else when the platform reports the show finished (or the time-out).
    void ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view origin,
                      RewardedCompletion onComplete);
    // Only the marketing facade calls this. The completion (optional) runs once.
    void ShowInterstitial(InterstitialAdSource source, InterstitialCompletion onComplete = {});
    void SetBannerVisibility(bool isVisible);

    // Controls used by the game.
    void SetInterstitialAdsSuspended(bool isSuspended);
    void SetRewardedAdsSuspended(bool isSuspended);
    void ResetInterstitialCooldown();
    void SetForcedAdsBlocked();

    // State.
    AdPlatformBase* AdPlatform() const { return _platform.get(); }
    InterstitialDummyPanel& InterstitialPanel() const { return *_interstitialDummyPanel; }
    RewardedDummyPanel& RewardedPanel() const { return *_rewardedDummyPanel; }
    bool IsAllAdsBlocked() const { return _isAllAdsBlocked; }
    bool IsBannerAdsEnabled() const { return _isBannerAdsEnabled; }
    bool IsInterstitialAdsEnabled() const { return _isInterstitialAdsEnabled; }
    bool IsRewardedAdsEnabled() const { return _isRewardedAdsEnabled; }
    bool IsRewardedAdsBypassed() const { return _isRewardedAdsBypassed; }
    bool IsForcedAdsBlocked() const { return _isForcedAdsBlocked; }
    bool IsInterstitialAdsSuspended() const { return _isInterstitialAdsSuspended; }
    bool IsRewardedAdsSuspended() const { return _isRewardedAdsSuspended; }
    bool IsInterstitialOnShow() const { return _isInterstitialOnShow; }
    bool IsRewardedOnShow() const { return _isRewardedOnShow; }
    bool IsBannerAdsReady() const { return _isBannerAdsReady; }
    bool IsInterstitialAdsReady() const { return _isInterstitialAdsReady; }
    bool IsRewardedAdsReady() const { return _isRewardedAdsReady; }
    bool IsBannerBackgroundActive() const { return _isBannerBackgroundActive; }
    // The screen pixels at the bottom of the screen kept for the banner, for the game's
    // screens to stay clear of: the platform's height in density-independent units, laid out
    // as on a phone BannerReferenceScreenWidth units wide, from the platform's creation on (so
    // the screens do not jump when it loads) while banners may show (enabled, not blocked,
    // no-ads not owned); 0 otherwise and on the test platform (which draws none).
    static constexpr float BannerReferenceScreenWidth = 360.f;
    float BannerScreenHeight() const;
    bool IsInterstitialPreludeRunning() const { return _preludeRunning; }

    int TotalWatchedInterstitialCount() const;
    int TotalWatchedRewardedCount() const;
    bool IsInterstitialAutoHandled() const;
    bool IsAnyFullscreenAdOnShow() const { return _isInterstitialOnShow || _isRewardedOnShow; }
    bool CanShowBannerAd() const;
    bool CanShowRewardedAd() const;
    bool IsInterstitialCooldownSafe() const;
    bool IsInterstitialAdsSuspendedWithSafeDuration() const;
    bool CanShowInterstitialAd() const;

    // Events (see the platform contract for the order).
    Platform::Event<bool, std::string> OnBannerLoadFinished;
    Platform::Event<float> OnInterstitialPreludeStarted;
    Platform::Event<bool, std::string> OnInterstitialLoadFinished;
    Platform::Event<> OnInterstitialShowStarted;
    Platform::Event<bool> OnInterstitialShowCompleted;
    Platform::Event<bool> OnInterstitialReadyStateChanged;
    Platform::Event<bool, std::string> OnRewardedLoadFinished;
    Platform::Event<std::string> OnRewardedShowStarted;
    Platform::Event<bool, bool, std::string> OnRewardedShowCompleted; // success, rewardEarned, origin
    Platform::Event<bool> OnRewardedReadyStateChanged;

    void Update() override;

protected:
    void OnInitialize() override;

private:
    float SessionTime() const;
    float LifetimePlayTime() const;
    float FullscreenTimeout() const;
    void PlatformStatusChanged(ProcessStatus status, std::string error);
    void ShowInterstitialOnPlatform();
    void BannerLoaded(bool success, std::string error);
    void InterstitialStarted();
    void InterstitialFinished(bool success);
    void RewardedStarted();
    void RewardedFinished(bool success, bool rewardEarned);
    void UpdateTimeOut();

    std::unique_ptr<AdPlatformBase> _platform;
    std::unique_ptr<InterstitialDummyPanel> _interstitialDummyPanel;
    std::unique_ptr<RewardedDummyPanel> _rewardedDummyPanel;

    bool _isAllAdsBlocked = false;
    bool _isBannerAdsEnabled = true;
    bool _isInterstitialAdsEnabled = true;
    bool _isRewardedAdsEnabled = true;
    bool _isRewardedAdsBypassed = false;
    bool _isForcedAdsBlocked = false;
    bool _isInterstitialAdsSuspended = false;
    bool _isRewardedAdsSuspended = false;
    bool _isInterstitialOnShow = false;
    bool _isRewardedOnShow = false;
    bool _isBannerAdsReady = false;
    bool _isInterstitialAdsReady = false;
    bool _isRewardedAdsReady = false;
    bool _isBannerBackgroundActive = false;

    ShowInterstitialData _lastShowInterstitialData;
    ShowRewardedData _lastShowRewardedData;
    float _interstitialLastShowCompletedTime = 0.f;
    float _rewardedLastShowCompletedTime = 0.f;
    float _interstitialUnsuspendSafeSessionTime = 0.f;

    bool _preludeRunning = false;
    float _preludeRemaining = 0.f;
    // Unscaled seconds a request has been waiting on the platform; < 0 when none waits.
    double _fullscreenWaitStart = -1.0;
    bool _fullscreenPaused = false;
};

} // namespace KaltroGames::Marketing::Ads
