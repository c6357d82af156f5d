/*
 * Wires a game's progress, advertisement results and purchase results to analytics, attribution,
 * advertisements and the rating prompt. The managers do not call one another here: they raise
 * events, and the private handlers below decide what to forward and to whom. Construction creates
 * the managers and publishes the facade, while Initialize() picks the configuration and starts
 * them, so constructing must come first and ticks before Initialize() do nothing. The handlers
 * share the configuration pointer, which moves from the scene's asset to the process-wide copy
 * during start-up.
 */
#include "marketing/MarketingManager.h"

#include "marketing/Utilities/SDKLog.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Application.h"

namespace KaltroGames::Marketing {

using Utilities::SDKLog;

// Points to the facade without owning it; the constructor sets it and the destructor clears it.
MarketingManager* MarketingManager::_instance = nullptr;

namespace {

// The configuration working copy: made once per process, it outlives scene reloads.
std::unique_ptr<MarketingConfigs>& WorkingCopy() {
    // Returned by reference so that InitializeInstance can fill it. Facades come and go with their
    // scenes, but their configuration pointer may keep aiming at this object.
    static std::unique_ptr<MarketingConfigs> copy;
    return copy;
}

constexpr int FrameHookOrder = 50;
// Late in the frame, after the screens' own late work.
constexpr int LateFrameHookOrder = 900;

// The product id the analytics lines carry: "NA" without a product or id.
std::string ProductIDOrNA(const InAppPurchase::IAPProduct* product) {
    if (product == nullptr || product->ProductID().empty()) return "NA";
    return product->ProductID();
}

} // namespace

// Both pointers start at the asset, so Configs() and UpdateNoAdsStatus() have a configuration to
// read before Initialize().
MarketingManager::MarketingManager(const MarketingConfigs& asset, bool hookFrameLoop)
    : _asset(&asset), _configs(&asset) {
    RegisterTypes();
    if (_instance != nullptr)
        Platform::Log::Error("A second MarketingManager was created; it replaces the first as the instance");
    _gameStatus = std::make_unique<Marketing::GameStatus>();
    // The two play-time handlers have no start-up check of their own. Update() protects them by
    // holding back OnUpdate() until initialization is done.
    _gameStatus->OnTotalPlayTimeChanged.Subscribe(this, &MarketingManager::GameStatusTotalPlayTimeChanged);
    _gameStatus->OnTotalPlayTimeInMinutesChanged.Subscribe(this,
                                                           &MarketingManager::GameStatusTotalPlayTimeInMinutesChanged);
    _gameStatus->OnCurrentGameStateChanged.Subscribe(this, &MarketingManager::GameStatusCurrentGameStateChanged);
    _remoteConfigManager = std::make_unique<RemoteConfig::RemoteConfigManager>();
    _analyticsManager = std::make_unique<Analytics::AnalyticsManager>();
    _appTrackingManager = std::make_unique<AppTracking::AppTrackingManager>();
    _nativeManager = std::make_unique<Native::NativeManager>();
    _adsManager = std::make_unique<Ads::AdsManager>();
    _inAppPurchaseManager = std::make_unique<InAppPurchase::InAppPurchaseManager>();
    // Remote configuration starts here, ahead of the other managers, because InitializeInstance
    // passes this manager to ApplyRemoteConfig. It gets the asset since the working copy may not
    // exist yet.
    _remoteConfigManager->Initialize(*_gameStatus, asset);
    // Published after the managers exist, so the static accessors never hand out a null manager
    // from a half-built facade.
    _instance = this;
    // Without the hooks both ids stay 0, which the destructor reads as nothing to remove, and the
    // owner has to call Update() and LateUpdate() itself.
    if (hookFrameLoop) {
        _frameHook = Platform::FrameLoop::AddHook(Platform::LoopPhase::Frame, FrameHookOrder, [this] { Update(); });
        _lateFrameHook =
            Platform::FrameLoop::AddHook(Platform::LoopPhase::LateFrame, LateFrameHookOrder, [this] { LateUpdate(); });
    }
}

MarketingManager::~MarketingManager() {
    // The hooks captured this, so they go first; a tick after destruction would use a dead object.
    if (_frameHook != 0) Platform::FrameLoop::RemoveHook(_frameHook);
    if (_lateFrameHook != 0) Platform::FrameLoop::RemoveHook(_lateFrameHook);
    // The check matters when facades overlap: if A is created, then B, then A is destroyed, the
    // instance must remain B.
    if (_instance == this) _instance = nullptr;
    // Purchases and advertisements go before app tracking and analytics because their event
    // handlers report to those two. The game status is not reset here: it is declared before the
    // managers, which were given references to it, and so is destroyed after them.
    _nativeManager.reset();
    _inAppPurchaseManager.reset();
    _adsManager.reset();
    _appTrackingManager.reset();
    _analyticsManager.reset();
    _remoteConfigManager.reset();
}

MarketingManager* MarketingManager::Instance() { return _instance; }

// The accessors lend pointers that the facade still owns. Fetch them again after a scene change
// instead of storing them, since they die with their facade.
GameStatus* MarketingManager::GameStatus() { return _instance != nullptr ? _instance->_gameStatus.get() : nullptr; }
Ads::AdsManager* MarketingManager::Ads() { return _instance != nullptr ? _instance->_adsManager.get() : nullptr; }
Analytics::AnalyticsManager* MarketingManager::Analytics() {
    return _instance != nullptr ? _instance->_analyticsManager.get() : nullptr;
}
AppTracking::AppTrackingManager* MarketingManager::AppTracking() {
    return _instance != nullptr ? _instance->_appTrackingManager.get() : nullptr;
}
Native::NativeManager* MarketingManager::Native() {
    return _instance != nullptr ? _instance->_nativeManager.get() : nullptr;
}
RemoteConfig::RemoteConfigManager* MarketingManager::RemoteConfig() {
    return _instance != nullptr ? _instance->_remoteConfigManager.get() : nullptr;
}
InAppPurchase::InAppPurchaseManager* MarketingManager::InAppPurchase() {
    return _instance != nullptr ? _instance->_inAppPurchaseManager.get() : nullptr;
}

void MarketingManager::SetTimeScaleHooks(Utilities::TimeScaleHooks::Hook pause, Utilities::TimeScaleHooks::Hook resume) {
    Utilities::TimeScaleHooks::Set(std::move(pause), std::move(resume));
}

void MarketingManager::Initialize() {
    if (_instance == nullptr) {
        Platform::Log::Error("MarketingManager::Initialize without a MarketingManager; nothing started");
        return;
    }
    _instance->InitializeInstance();
}

void MarketingManager::InitializeInstance() {
    if (_isInitialized) return;
    // The first start in the process builds the copy. A later facade finds the existing
    // configuration and uses that instead of copying its own asset, so remote values are not
    // applied again.
    if (MarketingConfigs::Instance == nullptr) {
        std::unique_ptr<MarketingConfigs>& copy = WorkingCopy();
        copy = std::make_unique<MarketingConfigs>(*_asset);
        // The copy inherits this flag from the asset, so it is cleared before remote values are
        // applied.
        copy->IsRemoteConfigApplied = false;
        copy->Initialize();
        copy->ApplyRemoteConfig(*_remoteConfigManager);
        _configs = copy.get();
    } else {
        _configs = MarketingConfigs::Instance;
    }
    // Read after the remote step, so the level comes from the final configuration, and set before
    // the first log line below.
    SDKLog::SetLogLevel(SDKLog::LevelFromInt(_configs->MarketingManagerLogLevel));
    SDKLog::Info("MarketingManager initialize started.");

    _analyticsManager->Initialize(*_gameStatus, *_configs);
    _appTrackingManager->Initialize(*_gameStatus, *_configs);
    _adsManager->Initialize(*_gameStatus, *_configs);
    _adsManager->OnInterstitialShowStarted.Subscribe(this, &MarketingManager::AdsInterstitialShowStarted);
    _adsManager->OnInterstitialShowCompleted.Subscribe(this, &MarketingManager::AdsInterstitialShowCompleted);
    _adsManager->OnRewardedShowStarted.Subscribe(this, &MarketingManager::AdsRewardedShowStarted);
    _adsManager->OnRewardedShowCompleted.Subscribe(this, &MarketingManager::AdsRewardedShowCompleted);
    // Subscribed before the purchase manager starts, so a status raised during its start is heard.
    // Analytics and advertisements are already running by then, as the status handler needs them
    // to report a failure or block advertisements.
    _inAppPurchaseManager->OnInitializeStatusChanged.Subscribe(this, &MarketingManager::InAppPurchaseStatusChanged);
    _inAppPurchaseManager->OnPurchaseFinished.Subscribe(this, &MarketingManager::InAppPurchaseFinished);

    _inAppPurchaseManager->Initialize(*_gameStatus, *_configs);
    _nativeManager->Initialize(*_gameStatus, *_configs);

    // Set last, because it opens the gate for the ticks and for the game state handler.
    _isInitialized = true;
    SDKLog::Info("MarketingManager initialized.");
}

void MarketingManager::Update() {
    if (!_isInitialized) return;
    // The game status ticks first, so play-time handlers run before the managers take their own
    // turn in the frame.
    _gameStatus->OnUpdate();
    _analyticsManager->Update();
    _adsManager->Update();
    _nativeManager->Update();
}

void MarketingManager::LateUpdate() {
    if (!_isInitialized) return;
    _inAppPurchaseManager->LateUpdate();
}

void MarketingManager::UpdateNoAdsStatus() {
    const InAppPurchase::IAPProduct* noAds = _configs != nullptr ? _configs->NoAdsProduct.get() : nullptr;
    // This can only set the block, never lift it, so repeated calls are fine. A configuration
    // without a no-ads product leaves advertisements alone.
    if (noAds != nullptr && noAds->IsPurchased() && _adsManager != nullptr) _adsManager->SetForcedAdsBlocked();
}

void MarketingManager::InAppPurchaseStatusChanged(ProcessStatus status, std::string error) {
    if (status == ProcessStatus::Failed) {
        _analyticsManager->InAppPurchaseInitializeFailed(error);
    } else if (status == ProcessStatus::Done) {
        UpdateNoAdsStatus();
    }
}

void MarketingManager::InAppPurchaseFinished(InAppPurchase::IAPProduct* product, bool isFromRestore,
                                             bool isPurchased, std::string error) {
    const std::string productID = ProductIDOrNA(product);
    // Failure is tested before restore, so a failed restore is reported as a failed payment.
    // Restored products skip attribution, which keeps an old purchase from being counted as new
    // revenue.
    if (!isPurchased) {
        _analyticsManager->InAppPurchasePaymentFailed(productID, error);
    } else if (isFromRestore) {
        _analyticsManager->InAppPurchaseProductRestored(productID);
    } else {
        const InAppPurchase::IAPProduct::IAPPlatformData* data = product != nullptr ? product->PlatformData() : nullptr;
        _analyticsManager->InAppPurchaseProductBought(productID, data != nullptr ? data->LocalizedPriceString : "");
        // A null product still produces the analytics line, with "NA" and an empty price, but
        // attribution needs the product's token and title.
        if (product != nullptr) {
            bool exact = true;
            // If the conversion clears the flag, attribution receives a price of zero instead of
            // the converted number. Missing platform data also gives zero, with the flag left
            // true.
            const Platform::Decimal price =
                data != nullptr ? Platform::Decimal::FromDouble(data->LocalizedPrice, &exact) : Platform::Decimal::Zero;
            // TransactionID is a callable that may be unset, so it is tested before it is called.
            const std::string transactionID = data != nullptr && data->TransactionID ? data->TransactionID() : "";
            _appTrackingManager->InAppPurchaseProductBought(product->AttributionToken(), product->Title(),
                                                            exact ? price : Platform::Decimal::Zero,
                                                            data != nullptr ? data->IsoCurrencyCode : "",
                                                            transactionID);
        }
    }
    // Runs after failures too, because the check looks at ownership of the no-ads product and not
    // at the purchase that just finished.
    UpdateNoAdsStatus();
}

void MarketingManager::OpenPrivacyPolicy() {
    // Without a facade the process-wide configuration is used, so the policy can still open
    // between scenes.
    const MarketingConfigs* configs =
        _instance != nullptr ? _instance->_configs : MarketingConfigs::Instance;
    if (configs == nullptr || configs->PrivacyPolicyURL.empty()) return;
    // Refuses (with an error line) anything but an http or https address.
    Platform::Application::OpenUrl(configs->PrivacyPolicyURL);
}

bool MarketingManager::IsInterstitialAutoHandled() const { return _adsManager->IsInterstitialAutoHandled(); }

void MarketingManager::GameStatusTotalPlayTimeChanged(float totalPlayTime) {
    const MarketingConfigs& configs = *_configs;
    // Lifetime and session time must both reach their limits. With limits of 300 and 60, a player
    // at 400 in total but 30 into the session sees nothing until the session reaches 60.
    if (configs.InterstitialDisplayLogic == DisplayLogic::Incremental &&
        totalPlayTime >= configs.InterstitialLifetimeSafeDuration &&
        _gameStatus->CurrentSessionTime() >= configs.InterstitialSessionSafeDuration &&
        _gameStatus->CurrentGameState() == GameStatus::GameState::Gameplay && _adsManager->CanShowInterstitialAd()) {
        _adsManager->ShowInterstitial(Ads::InterstitialAdSource::InLevel);
    }
    // While these conditions hold, the request is repeated on each play-time change; any limit on
    // repeats is left to the native manager.
    if (configs.RateUsPopupDisplayLogic == DisplayLogic::Incremental &&
        totalPlayTime >= configs.RateUsPopupLifetimeSafeDuration &&
        _gameStatus->CurrentSessionTime() >= configs.RateUsPopupSessionSafeDuration &&
        _gameStatus->CurrentGameState() == GameStatus::GameState::Gameplay)
        _nativeManager->TryShowRateUsPopup();
}

void MarketingManager::GameStatusTotalPlayTimeInMinutesChanged(int minutes) {
    _appTrackingManager->TrySendTimeSpentEvent(minutes);
}

void MarketingManager::GameStatusCurrentGameStateChanged(GameStatus::GameState state,
                                                         const Analytics::Parameters* parameters) {
    // The game can change state as soon as the facade is constructed. Changes before start-up are
    // dropped, not queued.
    if (!_isInitialized) return;
    const int level = _gameStatus->CurrentReadableLevelIndex();
    const std::string& levelID = _gameStatus->CurrentLevelUniqueID();
    switch (state) {
    case GameStatus::GameState::Gameplay: _analyticsManager->LevelStarted(level, levelID, parameters); break;
    case GameStatus::GameState::FinishSuccess:
        // Under automatic handling the completion is sent at Unload, so sending it here as well
        // would count the level twice.
        if (!IsInterstitialAutoHandled()) _analyticsManager->LevelCompleted(level, levelID, parameters);
        break;
    case GameStatus::GameState::FinishFail:
        if (!IsInterstitialAutoHandled()) _analyticsManager->LevelFailed(level, levelID, parameters);
        break;
    case GameStatus::GameState::Unload:
        if (IsInterstitialAutoHandled()) {
            _analyticsManager->LevelCompleted(level, levelID, parameters);
        } else if (_configs->InterstitialDisplayLogic == DisplayLogic::LevelBased &&
                   level >= _configs->InterstitialFirstLevelToDisplay) {
            // A frequency of 0 never shows (and never divides by zero); 64-bit arithmetic
            // keeps the remainder defined for every int pair.
            const int64_t frequency = _configs->InterstitialLevelFrequency;
            // The first-level limit uses the lifetime level, the frequency uses the session level.
            // With a first level of 5 and a frequency of 3, lifetime level 7 as session level 3
            // shows one (3 % 3 = 0); session level 4 does not (4 % 3 = 1).
            const int64_t sessionLevel = _gameStatus->CurrentReadableLevelIndexForSession();
            if (frequency != 0 && sessionLevel % frequency == 0)
                _adsManager->ShowInterstitial(Ads::InterstitialAdSource::LevelComplete);
        }
        // Sits outside the branches above, so attribution gets the level whether or not an
        // advertisement was requested.
        _appTrackingManager->TrySendLevelCompleteEvent(level);
        break;
    case GameStatus::GameState::Menu:
        // Counterpart of the play-time route: the display logic has one value, so a configuration
        // uses one route or the other. Requiring lifetime level 10 and session level 3, a player
        // at level 12 but session level 2 is not asked yet.
        if (_configs->RateUsPopupDisplayLogic == DisplayLogic::LevelBased &&
            level >= _configs->RateUsPopupRequiredLifetimeLevel &&
            _gameStatus->CurrentReadableLevelIndexForSession() >= _configs->RateUsPopupRequiredSessionLevel)
            _nativeManager->TryShowRateUsPopup();
        break;
    case GameStatus::GameState::None: break;
    }
}

void MarketingManager::AdsInterstitialShowStarted() { _analyticsManager->InterstitialStarted(); }

void MarketingManager::AdsInterstitialShowCompleted(bool success) {
    if (success) {
        _analyticsManager->InterstitialCompleted();
        // Sends the advertisement manager's running total, not a count of one for this view.
        _appTrackingManager->TrySendInterstitialWatchedEvent(_adsManager->TotalWatchedInterstitialCount());
    } else {
        _analyticsManager->InterstitialFailed();
    }
}

void MarketingManager::AdsRewardedShowStarted(std::string origin) { _analyticsManager->RewardedStarted(origin); }

// The reward flag is deliberately unnamed: success alone decides between completed and failed, so
// a view without a reward can still count as watched.
void MarketingManager::AdsRewardedShowCompleted(bool success, bool /*rewardEarned*/, std::string origin) {
    if (success) {
        _analyticsManager->RewardedCompleted(origin);
        _appTrackingManager->TrySendRewardedWatchedEvent(_adsManager->TotalWatchedRewardedCount());
    } else {
        _analyticsManager->RewardedFailed(origin);
    }
}

} // namespace KaltroGames::Marketing
