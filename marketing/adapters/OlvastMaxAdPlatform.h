#pragma once
// OlvastMaxAdPlatform: the ad platform adapter over the publisher's advertisement mediation
// service (AdMediationService; in this build the process-wide SimulatedAdMediationService),
// the platform the advertisement manager uses outside the editor and the Dummy setting. The
// service loads and shows everything itself: the adapter passes requests on with the
// enumerations converted by OlvastHelper and turns the service's reports into the platform
// events. The reward depends only on the rewarded-result callback: Failed ends the show
// failed, Skipped succeeds without the reward, Finished with it, and any other value ends
// it failed with a warning. The service's click, close, failed-to-play, reward-received and
// rewarded-load-failed reports are ignored. The adapter leaves the service when destroyed.
#include "marketing/Ads/AdPlatformBase.h"

namespace KaltroGames::AdMediation {
class AdMediationService;
struct AdMediationError;
enum class RewardedResult;
} // namespace KaltroGames::AdMediation

namespace KaltroGames::Marketing::Ads {

class OlvastMaxAdPlatform : public AdPlatformBase {
public:
    static constexpr float BannerHeight = 50.f;

    // Over the process-wide service.
    OlvastMaxAdPlatform();
    explicit OlvastMaxAdPlatform(AdMediation::AdMediationService& service);
    ~OlvastMaxAdPlatform() override;
    OlvastMaxAdPlatform(const OlvastMaxAdPlatform&) = delete;
    OlvastMaxAdPlatform& operator=(const OlvastMaxAdPlatform&) = delete;

    AdMediation::AdMediationService& Service() const { return *_service; }

    bool IsBannerBackgroundAutoHandled() const override { return true; }
    bool IsInterstitialAutoHandled() const override { return false; }
    void LoadBanner() override;
    void DestroyBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    float GetBannerHeight() const override { return BannerHeight; }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override;
    void ShowInterstitial(InterstitialAdSource interSource) override;
    void LoadRewarded() override {}
    bool IsRewardedReady() override;
    void ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view origin) override;

protected:
    void OnInitialize() override;

private:
    void RewardedResultReported(AdMediation::RewardedResult result);

    AdMediation::AdMediationService* _service;
};

} // namespace KaltroGames::Marketing::Ads
