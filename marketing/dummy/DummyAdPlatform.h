#pragma once
// DummyAdPlatform: the built-in test ad platform: a banner that "loads" BannerDummyFakeLoadDuration
// seconds of game time after it is asked for, interstitials always ready, rewarded
// advertisements ready RewardedDummyFakeLoadDuration seconds of game time after the last one
// appeared (and after start-up), and the two placeholder panels for the shows.
#include "marketing/Ads/AdPlatformBase.h"

namespace KaltroGames::Marketing::Ads {

class InterstitialDummyPanel;
class RewardedDummyPanel;

class DummyAdPlatform : public AdPlatformBase {
public:
    static constexpr float BannerHeight = 50.f;

    ~DummyAdPlatform() override;

    // Stores and initialises the panels and listens to them; they must outlive the platform.
    void Prepare(InterstitialDummyPanel& interstitialPanel, RewardedDummyPanel& rewardedPanel);

    bool IsDummy() const override { return true; }
    bool IsBannerBackgroundAutoHandled() const override { return true; }
    bool IsInterstitialAutoHandled() const override { return false; }
    void LoadBanner() override;
    void DestroyBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    float GetBannerHeight() const override { return BannerHeight; }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return true; }
    void ShowInterstitial(InterstitialAdSource interSource) override;
    void LoadRewarded() override {}
    bool IsRewardedReady() override;
    void ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view origin) override;
    void OnUpdate() override;
    void CancelFullscreenShow() override;

protected:
    void OnInitialize() override;

private:
    void Unsubscribe();

    InterstitialDummyPanel* _interstitialDummyPanel = nullptr;
    RewardedDummyPanel* _rewardedDummyPanel = nullptr;
    float _bannerDummyLastLoadRequestTime = -1.f;
    bool _bannerLoadRequested = false;
    bool _bannerDummyLoadCompleteEventSent = false;
    float _rewardedDummyLastShowStartTime = 0.f;
};

} // namespace KaltroGames::Marketing::Ads
