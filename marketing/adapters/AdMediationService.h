#pragma once
// AdMediationService: the C++ interface of the advertisement mediation service, the outside
// library that loads and shows banners, interstitials and rewarded advertisements by itself.
// The game reaches it only through OlvastMaxAdPlatform. The service is process-wide (one
// per program, outliving scenes); every report arrives on the main loop, never from inside
// the call that caused it.
//
// Reports the adapter acts on: initialised; banner loaded / failed (error text); interstitial
// loaded (network name) / failed (error object), shown, dismissed, show failed; rewarded
// loaded (network name), shown, and the rewarded-result callback. Reports it ignores: banner,
// interstitial and rewarded clicked, rewarded load failed, closed, failed to play and reward
// received.
#include "marketing/adapters/AdMediationEnums.h"
#include "platform/events/Event.h"

#include <string>
#include <string_view>

namespace KaltroGames::AdMediation {

struct AdMediationError {
    int Code = 0;
    std::string Message;
};

class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    // Starts the service (or, once started, reports initialised again).
    virtual void Initialize(bool debugMode) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadBanner(bool autoShow) = 0;
    virtual void DestroyBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(InterstitialAdSource placement) = 0;

    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view itemName) = 0;

    // Reports.
    Platform::Event<> OnInitialized;
    Platform::Event<> OnBannerLoaded;
    Platform::Event<std::string> OnBannerFailed;
    Platform::Event<> OnBannerClicked;
    Platform::Event<std::string> OnInterstitialLoaded; // network name
    Platform::Event<AdMediationError> OnInterstitialFailed;
    Platform::Event<> OnInterstitialShown;
    Platform::Event<> OnInterstitialDismissed;
    Platform::Event<> OnInterstitialShowFailed;
    Platform::Event<> OnInterstitialClicked;
    Platform::Event<std::string> OnRewardedLoaded; // network name
    Platform::Event<AdMediationError> OnRewardedFailed;
    Platform::Event<> OnRewardedShown;
    Platform::Event<> OnRewardedClicked;
    Platform::Event<> OnRewardedClosed;
    Platform::Event<> OnRewardedFailedToPlay;
    Platform::Event<> OnRewardedRewardReceived;
    // The rewarded-result callback: how the last rewarded show ended.
    Platform::Event<RewardedResult> OnRewardedResult;
};

} // namespace KaltroGames::AdMediation
