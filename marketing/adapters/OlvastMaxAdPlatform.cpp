/*
 * Connects the ad platform base class to a mediation service in both directions. Requests go
 * straight to the service, with enumerations converted on the way, and the service's reports come
 * back through handlers that call the base class's started and finished methods. OnInitialize
 * makes the subscriptions and the destructor removes them, both under this object's address as the
 * key. Readiness is asked of the service at each call and is not stored here.
 */
#include "marketing/adapters/OlvastMaxAdPlatform.h"

#include "marketing/Utilities/SDKLog.h"
#include "marketing/adapters/AdMediationService.h"
#include "marketing/adapters/OlvastHelper.h"
#include "marketing/adapters/SimulatedAdMediationService.h"
#include "platform/registry/TypeRegistry.h"

#include <string>

namespace KaltroGames::Marketing::Ads {

PLATFORM_REGISTER_TYPE(OlvastMaxAdPlatform, AdPlatformBase)

using AdMediation::RewardedResult;
using Utilities::SDKLog;

OlvastMaxAdPlatform::OlvastMaxAdPlatform() : OlvastMaxAdPlatform(AdMediation::SimulatedAdMediationService::Instance()) {}

// The service is borrowed, not owned. It must outlive this object, because the destructor still
// uses it.
OlvastMaxAdPlatform::OlvastMaxAdPlatform(AdMediation::AdMediationService& service) : _service(&service) {}

// The handlers capture this, so one left behind would call into a destroyed object. This list has
// to match the subscriptions in OnInitialize: an event added there needs its line here.
OlvastMaxAdPlatform::~OlvastMaxAdPlatform() {
    AdMediation::AdMediationService& s = *_service;
    s.OnInitialized.Unsubscribe(this);
    s.OnBannerLoaded.Unsubscribe(this);
    s.OnBannerFailed.Unsubscribe(this);
    s.OnInterstitialLoaded.Unsubscribe(this);
    s.OnInterstitialFailed.Unsubscribe(this);
    s.OnInterstitialShown.Unsubscribe(this);
    s.OnInterstitialDismissed.Unsubscribe(this);
    s.OnInterstitialShowFailed.Unsubscribe(this);
    s.OnRewardedLoaded.Unsubscribe(this);
    s.OnRewardedShown.Unsubscribe(this);
    s.OnRewardedResult.Unsubscribe(this);
}

void OlvastMaxAdPlatform::OnInitialize() {
    AdMediation::AdMediationService& s = *_service;
    // The guard keeps a repeated report from completing the initialization a second time.
    s.OnInitialized.Subscribe(this, [this] {
        if (!IsInitialized()) InitializeCompleted(true);
    });
    s.OnBannerLoaded.Subscribe(this, [this] { BannerLoadFinished(true); });
    s.OnBannerFailed.Subscribe(this, [this](std::string error) { BannerLoadFinished(false, error); });
    s.OnInterstitialLoaded.Subscribe(this, [this](std::string) { InterstitialLoadFinished(true); });
    // The error detail is dropped here, whereas the banner handler passes its error text on.
    s.OnInterstitialFailed.Subscribe(this, [this](AdMediation::AdMediationError) { InterstitialLoadFinished(false); });
    s.OnInterstitialShown.Subscribe(this, [this] { InterstitialShowStarted(); });
    s.OnInterstitialDismissed.Subscribe(this, [this] { InterstitialShowFinished(true); });
    s.OnInterstitialShowFailed.Subscribe(this, [this] { InterstitialShowFinished(false); });
    s.OnRewardedLoaded.Subscribe(this, [this](std::string) { RewardedLoadFinished(true); });
    s.OnRewardedShown.Subscribe(this, [this] { RewardedShowStarted(); });
    s.OnRewardedResult.Subscribe(this, &OlvastMaxAdPlatform::RewardedResultReported);
    // Initialize comes last so that a report raised during the call already finds its handler.
    s.Initialize(false);
}

void OlvastMaxAdPlatform::RewardedResultReported(RewardedResult result) {
    // The first flag says whether the show succeeded, the second whether the reward was earned.
    // There is no default label, yet the code below can be reached, since an enumeration may hold
    // a number that none of its names has.
    switch (result) {
    case RewardedResult::Failed: RewardedShowFinished(false, false); return;
    case RewardedResult::Skipped: RewardedShowFinished(true, false); return;
    case RewardedResult::Finished: RewardedShowFinished(true, true); return;
    }
    // A value the adapter does not know must not leave the game paused until the time-out.
    SDKLog::Warning("Rewarded result " + std::to_string(static_cast<int>(result)) +
                    " is not failed, skipped or finished; the show ends as failed.");
    RewardedShowFinished(false, false);
}

void OlvastMaxAdPlatform::LoadBanner() { _service->LoadBanner(true); }
void OlvastMaxAdPlatform::DestroyBanner() { _service->DestroyBanner(); }
void OlvastMaxAdPlatform::ShowBanner() { _service->ShowBanner(); }
void OlvastMaxAdPlatform::HideBanner() { _service->HideBanner(); }

bool OlvastMaxAdPlatform::IsInterstitialReady() { return _service->IsInterstitialReady(); }

void OlvastMaxAdPlatform::ShowInterstitial(InterstitialAdSource interSource) {
    _service->ShowInterstitial(OlvastHelper::ConvertForOlvast(interSource));
}

bool OlvastMaxAdPlatform::IsRewardedReady() { return _service->IsRewardedAvailable(); }

// Category and source are converted independently, so one can fall back to Other while the other
// keeps its match. The origin is passed on unchanged.
void OlvastMaxAdPlatform::ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view origin) {
    _service->ShowRewarded(OlvastHelper::ConvertForOlvast(category), OlvastHelper::ConvertForOlvast(source), origin);
}

} // namespace KaltroGames::Marketing::Ads
