#pragma once
// MarketingManager: the one entry point of the marketing library. It owns the game status
// tracker and the managers (remote configuration, analytics, app tracking, advertisements,
// purchases, native services), starts them in a fixed order, and turns the game's progress
// into advertisement, rating-prompt, analytics and attribution actions. The game reaches every service through the static accessors, which return null
// while no facade exists.
//
// Life: constructing it (once per scene) creates the GameStatus, starts the remote
// configuration manager with the scene's asset and publishes Instance; the static
// Initialize() after the loading screen makes the configuration working copy, applies remote
// values once per process, sets the log level and starts analytics, app tracking,
// advertisements, purchases and the native services. The facade ticks itself from the frame loop (Frame phase) and pumps the
// products' change notices late in the frame (LateFrame phase); Update() and LateUpdate()
// are the same ticks for callers that run without the frame loop.
//
// Purchase reactions: a failed store start sends "iap_initialize_failed"; every finished
// purchase sends "iap_payment_failed", "iap_purchase_restored" or "iap_item_purchased"; on
// the store's Done and after every purchase the no-ads check (UpdateNoAdsStatus) forces
// the advertisement block once the configuration's NoAdsProduct is owned.
#include "marketing/Ads/AdsManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/AppTracking/AppTrackingManager.h"
#include "marketing/GameStatus.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/Native/NativeManager.h"
#include "marketing/RemoteConfig/RemoteConfigManager.h"
#include "marketing/Utilities/TimeScaleHooks.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace KaltroGames::Marketing {

class MarketingManager {
public:
    // asset: the scene's configuration asset; it must outlive the facade.
    explicit MarketingManager(const MarketingConfigs& asset, bool hookFrameLoop = true);
    ~MarketingManager();
    MarketingManager(const MarketingManager&) = delete;
    MarketingManager& operator=(const MarketingManager&) = delete;

    static MarketingManager* Instance();

    static Marketing::GameStatus* GameStatus();
    static Ads::AdsManager* Ads();
    static Analytics::AnalyticsManager* Analytics();
    static AppTracking::AppTrackingManager* AppTracking();
    static Native::NativeManager* Native();
    static RemoteConfig::RemoteConfigManager* RemoteConfig();
    static InAppPurchase::InAppPurchaseManager* InAppPurchase();

    // Start-up after loading; once per facade (later calls do nothing).
    static void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // The configuration in use: the working copy after Initialize, the asset before.
    const MarketingConfigs& Configs() const { return *_configs; }

    // Opens PrivacyPolicyURL in the browser when it is an http or https address.
    static void OpenPrivacyPolicy();

    // How full-screen advertisements stop and restart game time; see TimeScaleHooks.
    static void SetTimeScaleHooks(Utilities::TimeScaleHooks::Hook pause, Utilities::TimeScaleHooks::Hook resume);

    // Registers the library's classes in the type registry (idempotent; the constructor
    // calls it).
    static void RegisterTypes();

    // The per-frame tick.
    void Update();
    // The late tick: the purchase manager's change pump.
    void LateUpdate();

    // Forces the advertisement block when the configuration's NoAdsProduct is owned.
    void UpdateNoAdsStatus();

private:
    void InitializeInstance();
    void GameStatusTotalPlayTimeChanged(float totalPlayTime);
    void GameStatusTotalPlayTimeInMinutesChanged(int minutes);
    void GameStatusCurrentGameStateChanged(GameStatus::GameState state, const Analytics::Parameters* parameters);
    void AdsInterstitialShowStarted();
    void AdsInterstitialShowCompleted(bool success);
    void AdsRewardedShowStarted(std::string origin);
    void AdsRewardedShowCompleted(bool success, bool rewardEarned, std::string origin);
    bool IsInterstitialAutoHandled() const;
    void InAppPurchaseStatusChanged(ProcessStatus status, std::string error);
    void InAppPurchaseFinished(InAppPurchase::IAPProduct* product, bool isFromRestore, bool isPurchased,
                               std::string error);

    static MarketingManager* _instance;

    const MarketingConfigs* _asset;
    const MarketingConfigs* _configs;
    std::unique_ptr<Marketing::GameStatus> _gameStatus;
    std::unique_ptr<RemoteConfig::RemoteConfigManager> _remoteConfigManager;
    std::unique_ptr<Analytics::AnalyticsManager> _analyticsManager;
    std::unique_ptr<AppTracking::AppTrackingManager> _appTrackingManager;
    std::unique_ptr<Native::NativeManager> _nativeManager;
    std::unique_ptr<Ads::AdsManager> _adsManager;
    std::unique_ptr<InAppPurchase::InAppPurchaseManager> _inAppPurchaseManager;
    bool _isInitialized = false;
    uint64_t _frameHook = 0;
    uint64_t _lateFrameHook = 0;
};

} // namespace KaltroGames::Marketing
