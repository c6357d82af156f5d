#pragma once
// AdPlatformBase: the contract between the advertisement manager and one advertisement
// service. After ShowInterstitial / ShowRewarded a platform reports the show start when the
// advertisement is on screen and then exactly one finish (a failed show reports only the
// finish, with false). Subclasses raise the events through the protected raisers.
#include "marketing/Ads/InterstitialAdSource.h"
#include "marketing/Ads/RewardedAdCategory.h"
#include "marketing/Ads/RewardedAdSource.h"
#include "marketing/PlatformBase.h"
#include "platform/events/Event.h"

#include <string>
#include <string_view>

namespace KaltroGames::Marketing::Ads {

class AdPlatformBase : public PlatformBase {
public:
    Platform::Event<bool, std::string> OnBannerLoadFinished;
    Platform::Event<bool, std::string> OnInterstitialLoadFinished;
    Platform::Event<> OnInterstitialShowStarted;
    Platform::Event<bool> OnInterstitialShowCompleted;
    Platform::Event<bool, std::string> OnRewardedLoadFinished;
    Platform::Event<> OnRewardedShowStarted;
    Platform::Event<bool, bool> OnRewardedShowCompleted; // success, rewardEarned

    virtual bool IsBannerBackgroundAutoHandled() const = 0;
    virtual bool IsInterstitialAutoHandled() const = 0;
    virtual void LoadBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Density-independent units.
    virtual float GetBannerHeight() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(InterstitialAdSource interSource) = 0;
    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedReady() = 0;
    virtual void ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view origin) = 0;
    // Each frame while the manager is initialised.
    virtual void OnUpdate() {}
    // The manager gave up waiting for the current full-screen show (it is finished as failed
    // there); the platform takes its screens away. Later finish reports are ignored.
    virtual void CancelFullscreenShow() {}

protected:
    void BannerLoadFinished(bool success, const std::string& errorMessage = "");
    void InterstitialLoadFinished(bool success, const std::string& errorMessage = "");
    void InterstitialShowStarted();
    void InterstitialShowFinished(bool success);
    void RewardedLoadFinished(bool success, const std::string& errorMessage = "");
    void RewardedShowStarted();
    void RewardedShowFinished(bool success, bool rewardEarned);
};

} // namespace KaltroGames::Marketing::Ads
