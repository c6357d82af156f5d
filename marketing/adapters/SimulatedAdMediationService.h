#pragma once
// SimulatedAdMediationService: the advertisement mediation service of this build, standing
// for the outside library a phone build links: process-wide (Instance(), it outlives scenes
// and managers, as a library would), configured by SimulatedAdServiceSettings.
// - Start-up: ready InitializeDelay seconds of real time after the first Initialize, or never
//   (NeverInitialize). Initialising a started service reports initialised again.
// - Loading: once ready it loads an interstitial and a rewarded advertisement by itself, and
//   the banner when asked; each load takes LoadDelay seconds and fails with the seeded
//   LoadFailureRate, then tries again RetryDelay seconds later; a shown advertisement is
//   loaded again after it closes.
// - The banner strip shows once loaded when asked with automatic showing, or on ShowBanner.
// - An interstitial covers the screen with a close button usable after
//   InterstitialCloseDelay seconds. A rewarded advertisement counts RewardedDuration seconds
//   down to its reward with a Skip button on screen all along (the result is Skipped before
//   the reward and Finished after it); RewardedPlayFailureRate of the shows fail to play
//   (result Failed). Showing what is not loaded fails at once.
// Every report is queued and delivered by Update on the main loop (a frame hook added at the
// first Initialize), in the order of its causes. Countdowns run on real time.
#include "marketing/adapters/AdMediationService.h"
#include "marketing/adapters/SimulatedAdScreens.h"
#include "marketing/adapters/SimulatedAdServiceSettings.h"
#include "platform/random/RandomStream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace KaltroGames::AdMediation {

class SimulatedAdMediationService : public AdMediationService {
public:
    static constexpr std::string_view NetworkName = "SimulatedNetwork";
    static constexpr int NoFillErrorCode = 204;

    enum class ServiceState { NotStarted = 0, Starting = 1, Ready = 2 };
    enum class FormatState { Idle = 0, Loading = 1, Loaded = 2, Showing = 3 };

    // The one service of the program.
    static SimulatedAdMediationService& Instance();

    // Settings to use instead of the file, from now on (tests).
    void UseSettings(SimulatedAdServiceSettings settings);
    const SimulatedAdServiceSettings& Settings() const { return _settings; }
    // A fresh, unstarted service: screens hidden, queued reports dropped, settings read again
    // at the next Initialize unless given (tests; subscriptions stay).
    void Reset();

    void Initialize(bool debugMode) override;
    bool IsInitialized() const override { return _state == ServiceState::Ready; }
    void LoadBanner(bool autoShow) override;
    void DestroyBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsInterstitialReady() const override { return _interstitial.State == FormatState::Loaded; }
    void ShowInterstitial(InterstitialAdSource placement) override;
    bool IsRewardedAvailable() const override { return _rewarded.State == FormatState::Loaded; }
    void ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view itemName) override;

    // The per-frame work; called by the frame hook, tests may call it themselves.
    void Update();

    ServiceState State() const { return _state; }
    FormatState BannerState() const { return _banner.State; }
    FormatState InterstitialState() const { return _interstitial.State; }
    FormatState RewardedState() const { return _rewarded.State; }
    bool IsBannerVisible() const;
    bool IsDebugMode() const { return _debugMode; }
    // Loads tried so far of each format (retries included).
    int BannerLoadAttempts() const { return _banner.Attempts; }
    int InterstitialLoadAttempts() const { return _interstitial.Attempts; }
    int RewardedLoadAttempts() const { return _rewarded.Attempts; }
    std::size_t QueuedReportCount() const { return _queued.size(); }
    SimulatedAdScreens& Screens() { return _screens; }
    // The rewarded-result callback with any value, as a library may pass one (tests).
    void QueueRewardedResult(RewardedResult result);

private:
    struct Format {
        FormatState State = FormatState::Idle;
        double DueTime = 0.0;
        int Attempts = 0;
    };
    struct Show {
        SimulatedAdScreens::Kind Kind = SimulatedAdScreens::Kind::None;
        double StartTime = 0.0;
        bool RewardGiven = false;
        int ShownSeconds = -1;
    };

    SimulatedAdMediationService();

    static double Now();
    void Queue(std::function<void()> report);
    void StartLoad(Format& format, double delay);
    void UpdateLoad(Format& format, double now);
    bool Roll(float rate);
    void ApplyBanner();
    void UpdateShow(double now);
    void ScreenTapped(SimulatedAdScreens::Target target);
    void CloseShow(bool lost);

    SimulatedAdServiceSettings _settings;
    bool _settingsGiven = false;
    Platform::RandomStream _random{7};
    ServiceState _state = ServiceState::NotStarted;
    double _startTime = 0.0;
    bool _debugMode = false;
    Format _banner;
    Format _interstitial;
    Format _rewarded;
    bool _bannerRequested = false;
    bool _bannerAutoShow = false;
    bool _bannerShown = false;
    Show _show;
    SimulatedAdScreens _screens;
    std::vector<std::function<void()>> _queued;
    std::vector<std::function<void()>> _delivering;
    uint64_t _frameHook = 0;
};

} // namespace KaltroGames::AdMediation
