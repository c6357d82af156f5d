/*
 * Stands between the game and one advertisement platform: it decides whether a show is allowed,
 * passes the request on and turns the platform's reports into the caller's callback and its own
 * events. OnInitialize chooses the platform and subscribes to it; Update then polls readiness,
 * counts down the interstitial prelude and checks the time-out. An accepted full-screen request
 * sets an on-show flag that the matching finish handler clears, and start or finish reports that
 * arrive without the flag are dropped.
 */
#include "marketing/Ads/AdsManager.h"

#include "marketing/GameStatus.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/Utilities/TimeScaleHooks.h"
#include "marketing/dummy/DummyAdPlatform.h"
#include "marketing/dummy/InterstitialDummyPanel.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "platform/numbers/NumberText.h"
#include "platform/render/Screen.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace KaltroGames::Marketing::Ads {

using Utilities::SDKLog;
using Utilities::TimeScaleHooks;

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// NUMBERDROP_TEST_ADS=1 keeps the test platform outside the editor (the end-to-end tests,
// which answer its placeholder panels in code).
bool IsTestAdPlatformRequested() {
    const char* value = std::getenv("NUMBERDROP_TEST_ADS");
    return value != nullptr && std::string_view(value) == "1";
}

// A missing key counts as 0, so the first call stores 1. At the largest int32_t the count stays
// where it is instead of overflowing.
void AddOne(std::string_view key) {
    const int32_t count = Platform::SettingsStore::GetInt(key, 0);
    if (count < std::numeric_limits<int32_t>::max()) Platform::SettingsStore::SetInt(key, count + 1);
}

} // namespace

AdsManager::AdsManager()
    : _interstitialDummyPanel(std::make_unique<InterstitialDummyPanel>()),
      _rewardedDummyPanel(std::make_unique<RewardedDummyPanel>()) {}

AdsManager::~AdsManager() {
    if (_platform != nullptr) {
        // A show still on screen gives back its hold on the pause.
        if (_fullscreenPaused) TimeScaleHooks::Resume();
        // Unsubscribed before the reset, so that a report raised while the platform is being
        // destroyed can't reach this half-destroyed manager.
        _platform->OnInitializeStatusChanged.Unsubscribe(this);
        _platform->OnBannerLoadFinished.Unsubscribe(this);
        _platform->OnInterstitialLoadFinished.Unsubscribe(this);
        _platform->OnInterstitialShowStarted.Unsubscribe(this);
        _platform->OnInterstitialShowCompleted.Unsubscribe(this);
        _platform->OnRewardedLoadFinished.Unsubscribe(this);
        _platform->OnRewardedShowStarted.Unsubscribe(this);
        _platform->OnRewardedShowCompleted.Unsubscribe(this);
        _platform.reset(); // before the panels it listens to
    }
}

float AdsManager::SessionTime() const { return Status() != nullptr ? Status()->CurrentSessionTime() : 0.f; }
float AdsManager::LifetimePlayTime() const { return Status() != nullptr ? Status()->TotalPlayTime() : 0.f; }

// Zero means no time-out. Missing configs and a negative, infinite or not-a-number setting all end
// up as zero, which UpdateTimeOut tests before it compares.
float AdsManager::FullscreenTimeout() const {
    const float seconds = Configs() != nullptr ? Configs()->FullscreenAdTimeout : 0.f;
    return std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
}

int AdsManager::TotalWatchedInterstitialCount() const {
    return Platform::SettingsStore::GetInt(TotalWatchedInterstitialCountKey, 0);
}
int AdsManager::TotalWatchedRewardedCount() const {
    return Platform::SettingsStore::GetInt(TotalWatchedRewardedCountKey, 0);
}

bool AdsManager::IsInterstitialAutoHandled() const {
    return _platform != nullptr && _platform->IsInterstitialAutoHandled();
}

bool AdsManager::CanShowBannerAd() const {
    return IsInitialized() && !_isAllAdsBlocked && !_isForcedAdsBlocked && _isBannerAdsEnabled && _isBannerAdsReady;
}

// _isForcedAdsBlocked is left out on purpose of the rule: that block covers banners and
// interstitials, while rewarded shows stay available. The ready flag is the one Update polled
// last, not a fresh question to the platform.
bool AdsManager::CanShowRewardedAd() const {
    return IsInitialized() && !_isAllAdsBlocked && _isRewardedAdsEnabled && !_isInterstitialOnShow &&
           !_isRewardedOnShow && _isRewardedAdsReady;
}

// All four waits must be over, and without configs the answer is no. With a self cooldown of 60
// and the last interstitial finished at session second 100, the third test holds from second 160;
// the rewarded cooldown is measured apart, from the last rewarded finish.
bool AdsManager::IsInterstitialCooldownSafe() const {
    if (Configs() == nullptr) return false;
    const MarketingConfigs& configs = *Configs();
    const float session = SessionTime();
    return session >= configs.InterstitialSessionSafeDuration &&
           LifetimePlayTime() >= configs.InterstitialLifetimeSafeDuration &&
           session - _interstitialLastShowCompletedTime >= configs.InterstitialSelfCooldown &&
           session - _rewardedLastShowCompletedTime >= configs.InterstitialRewardedCooldown;
}

// Lifting a suspension isn't enough by itself: the session must also pass the moment
// SetInterstitialAdsSuspended worked out when it was lifted.
bool AdsManager::IsInterstitialAdsSuspendedWithSafeDuration() const {
    return _isInterstitialAdsSuspended || SessionTime() < _interstitialUnsuspendSafeSessionTime;
}

bool AdsManager::CanShowInterstitialAd() const {
    return IsInitialized() && !_isAllAdsBlocked && !_isForcedAdsBlocked && _isInterstitialAdsEnabled &&
           _isInterstitialAdsReady && !_isInterstitialOnShow && !_isRewardedOnShow && IsInterstitialCooldownSafe() &&
           !IsInterstitialAdsSuspendedWithSafeDuration();
}

void AdsManager::OnInitialize() {
    SDKLog::Info("AdsManager initialize started.");
    const MarketingConfigs& configs = *Configs();
    _isAllAdsBlocked = configs.IsAllAdsBlocked;
    _isBannerAdsEnabled = configs.IsBannerAdsEnabled;
    _isInterstitialAdsEnabled = configs.IsInterstitialAdsEnabled;
    _isRewardedAdsEnabled = configs.IsRewardedAdsEnabled;
    _isRewardedAdsBypassed = configs.IsRewardedAdsBypassed;

    // Tested after the flags are copied, so a second initialisation takes over the new settings
    // but keeps the platform and its single set of subscriptions.
    if (_platform != nullptr) {
        SDKLog::Error("AdsManager initialized twice; keeping its platform.");
        return;
    }
    if (!configs.ShouldUseDummyPlatforms() && !IsTestAdPlatformRequested()) {
        if (auto name = MarketingConfigs::GetSingleMarketingPlatformTypeFor<AdPlatformBase>())
            _platform = Platform::TypeRegistry::Create<AdPlatformBase>(*name);
    }
    // Also reached when no single platform type is found or the registry creates none, so the
    // subscriptions below have a platform to work on.
    if (_platform == nullptr) {
        auto dummy = std::make_unique<DummyAdPlatform>();
        // Prepare is called through the concrete type, before the pointer moves into the
        // base-class member.
        dummy->Prepare(*_interstitialDummyPanel, *_rewardedDummyPanel);
        _platform = std::move(dummy);
    }
    _platform->OnInitializeStatusChanged.Subscribe(this, &AdsManager::PlatformStatusChanged);
    _platform->OnBannerLoadFinished.Subscribe(this, &AdsManager::BannerLoaded);
    _platform->OnInterstitialLoadFinished.Subscribe(this, [this](bool success, std::string error) {
        SDKLog::Info("Interstitial load finished.");
        OnInterstitialLoadFinished.Raise(success, error);
    });
    _platform->OnInterstitialShowStarted.Subscribe(this, &AdsManager::InterstitialStarted);
    _platform->OnInterstitialShowCompleted.Subscribe(this, &AdsManager::InterstitialFinished);
    _platform->OnRewardedLoadFinished.Subscribe(this, [this](bool success, std::string error) {
        SDKLog::Info("Rewarded load finished.");
        OnRewardedLoadFinished.Raise(success, error);
    });
    _platform->OnRewardedShowStarted.Subscribe(this, &AdsManager::RewardedStarted);
    _platform->OnRewardedShowCompleted.Subscribe(this, &AdsManager::RewardedFinished);
    // Comes after the subscriptions, so that a status reported from inside this call is not lost.
    _platform->Initialize(configs);
}

void AdsManager::PlatformStatusChanged(ProcessStatus status, std::string error) {
    SDKLog::Info("AdsManager initialize status changed as " + std::string(ProcessStatusName(status)) + ".");
    if (status == ProcessStatus::Failed && !error.empty()) SDKLog::Error("Ad platform failed: " + error);
    // Only Done completes the initialisation. After a failure InitializeCompleted is not called,
    // and Update and the show checks go on depending on IsInitialized.
    if (status != ProcessStatus::Done) return;
    if (!_isForcedAdsBlocked && !_isAllAdsBlocked && _isBannerAdsEnabled) _platform->LoadBanner();
    InitializeCompleted(true);
}

void AdsManager::Update() {
    if (!IsInitialized() || _platform == nullptr) return;
    _platform->OnUpdate();

    // The platform is polled each frame, but listeners hear only of changes. The field is written
    // before the event is raised, so a listener that asks CanShowInterstitialAd sees the new
    // state.
    const bool interstitialReady = _platform->IsInterstitialReady();
    if (interstitialReady != _isInterstitialAdsReady) {
        _isInterstitialAdsReady = interstitialReady;
        OnInterstitialReadyStateChanged.Raise(interstitialReady);
        SDKLog::Info(std::string("Interstitial ready state changed as ") + BoolText(interstitialReady) + ".");
    }
    // A suspension counts as not ready, so listeners are told of it through the same event as a
    // real loss of readiness.
    const bool rewardedReady = !_isRewardedAdsSuspended && _platform->IsRewardedReady();
    if (rewardedReady != _isRewardedAdsReady) {
        _isRewardedAdsReady = rewardedReady;
        OnRewardedReadyStateChanged.Raise(rewardedReady);
        SDKLog::Info(std::string("Rewarded ready state changed as ") + BoolText(rewardedReady) + ".");
    }

    // An interstitial with a prelude reaches the platform here, in the first frame where the
    // remaining time is zero or less. The flag is cleared first, so the show is sent once.
    if (_preludeRunning) {
        _preludeRemaining -= Platform::Time::Delta();
        if (_preludeRemaining <= 0.f) {
            _preludeRunning = false;
            ShowInterstitialOnPlatform();
        }
    }
    UpdateTimeOut();
}

void AdsManager::UpdateTimeOut() {
    // A negative start marks that no full-screen show is being waited for.
    if (_fullscreenWaitStart < 0.0) return;
    const float timeout = FullscreenTimeout();
    if (timeout <= 0.f) return;
    // The wait runs from the accepted request to the finish report, prelude included; a reported
    // start doesn't end it. With a time-out of 30, a show accepted at second 100 is given up at
    // second 130. Unscaled time is used because the show itself pauses the game's time.
    const double waited = static_cast<double>(Platform::Time::UnscaledTime()) - _fullscreenWaitStart;
    if (waited < timeout) return;
    SDKLog::Error("The advertisement did not report back within " + Platform::NumberText::Float(timeout) +
                  " seconds; it ends as failed.");
    _preludeRunning = false;
    // Cancelled before the flags are tested: if the platform reports a finish from inside this
    // call, the handler clears the flag and the failure below isn't reported a second time.
    _platform->CancelFullscreenShow();
    if (_isInterstitialOnShow) InterstitialFinished(false);
    if (_isRewardedOnShow) RewardedFinished(false, false);
    _fullscreenWaitStart = -1.0;
}

void AdsManager::ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view origin,
                              RewardedCompletion onComplete) {
    const bool accepted = IsInitialized() && !_isAllAdsBlocked && _isRewardedAdsEnabled && !_isInterstitialOnShow &&
                          !_isRewardedOnShow && _isRewardedAdsReady;
    // Decided before _lastShowRewardedData is written, so that a request made during a running
    // show can't replace that show's callback.
    if (!accepted) {
        SDKLog::Info(std::string("Rewarded show request rejected. (IsInitialized:") + BoolText(IsInitialized()) +
                     ", IsAllAdsBlocked:" + BoolText(_isAllAdsBlocked) +
                     ", IsRewardedAdsEnabled:" + BoolText(_isRewardedAdsEnabled) +
                     ", IsRewardedAdsReady:" + BoolText(_isRewardedAdsReady) + ")");
        // A refused caller still gets its answer, at once and inside this call, so it must be
        // ready for the callback before ShowRewarded returns.
        if (onComplete) onComplete(false);
        return;
    }
    // The origin is copied because the view may not outlive this call, while the start and finish
    // events need the text later.
    _lastShowRewardedData = ShowRewardedData{category, source, std::string(origin), std::move(onComplete)};
    // A bypassed request has passed the same checks as a real one, readiness included. It earns
    // the reward without the platform or a start event, and still counts as watched and restarts
    // the rewarded cooldown.
    if (_isRewardedAdsBypassed) {
        SDKLog::Info("Rewarded show request will be bypassed.");
        _isRewardedOnShow = true; // only so that the completion path below runs once
        RewardedFinished(true, true);
        return;
    }
    SDKLog::Info("Rewarded show request will be sent to ad platform.");
    // The flag is set before the platform is called; a start or finish reported from inside
    // ShowRewarded would otherwise be dropped as unrequested.
    _isRewardedOnShow = true;
    _fullscreenWaitStart = Platform::Time::UnscaledTime();
    _platform->ShowRewarded(category, source, _lastShowRewardedData.Origin);
}

void AdsManager::ShowInterstitial(InterstitialAdSource source, InterstitialCompletion onComplete) {
    if (!CanShowInterstitialAd()) {
        SDKLog::Info(std::string("Interstitial show request rejected. (IsInitialized:") + BoolText(IsInitialized()) +
                     ", IsAllAdsBlocked:" + BoolText(_isAllAdsBlocked) +
                     ", IsForcedAdsBlocked:" + BoolText(_isForcedAdsBlocked) +
                     ", IsInterstitialAdsEnabled:" + BoolText(_isInterstitialAdsEnabled) +
                     ", IsInterstitialAdsReady:" + BoolText(_isInterstitialAdsReady) +
                     ", IsInterstitialCooldownSafe:" + BoolText(IsInterstitialCooldownSafe()) + ")");
        // The callback carries no result: a refusal and a finished show look the same to the
        // caller, who can simply carry on in both cases.
        if (onComplete) onComplete();
        return;
    }
    _lastShowInterstitialData = ShowInterstitialData{source, std::move(onComplete)};
    SDKLog::Info("Interstitial show request will be sent to ad platform.");
    // Set before the prelude rather than after it, so that other interstitial and rewarded
    // requests are refused while it counts down.
    _isInterstitialOnShow = true;
    _fullscreenWaitStart = Platform::Time::UnscaledTime();
    const float prelude = Configs()->InterstitialPreludeDuration;
    // Written as a negated comparison because a comparison with not-a-number is false, which sends
    // that value down the direct path as well.
    if (!(prelude > std::numeric_limits<float>::min())) { // 0, negative or not a number: no prelude
        ShowInterstitialOnPlatform();
        return;
    }
    SDKLog::Info("Interstitial prelude started with " + Platform::NumberText::Float(prelude) + " seconds.");
    _preludeRunning = true;
    _preludeRemaining = prelude;
    OnInterstitialPreludeStarted.Raise(prelude);
}

void AdsManager::ShowInterstitialOnPlatform() {
    if (!_isInterstitialOnShow) return; // ended meanwhile (time-out)
    _platform->ShowInterstitial(_lastShowInterstitialData.Source);
}

void AdsManager::InterstitialStarted() {
    if (!_isInterstitialOnShow) {
        SDKLog::Warning("Interstitial show start reported without a request; ignored.");
        return;
    }
    SDKLog::Info("Interstitial show started.");
    // A repeated start report must not take a second hold on the pause. The destructor reads the
    // same flag to see whether a hold is left to give back.
    if (!_fullscreenPaused) {
        _fullscreenPaused = true;
        TimeScaleHooks::Pause();
    }
    OnInterstitialShowStarted.Raise();
}

void AdsManager::InterstitialFinished(bool success) {
    if (!_isInterstitialOnShow) {
        SDKLog::Warning("Interstitial show completion reported without a request; ignored.");
        return;
    }
    SDKLog::Info(std::string("Interstitial show completed with result ") + BoolText(success) + ".");
    _fullscreenPaused = false;
    TimeScaleHooks::Resume();
    // The cooldown restarts after a failed or timed-out show too; only the watched count depends
    // on success.
    _interstitialLastShowCompletedTime = SessionTime();
    if (success) AddOne(TotalWatchedInterstitialCountKey);
    // Cleared before the callbacks so that they may ask for the next advertisement.
    _isInterstitialOnShow = false;
    _preludeRunning = false;
    _fullscreenWaitStart = -1.0;
    // Moved into a local because the callback may request another show, which overwrites the
    // stored data while the callback is still running. The member is then emptied explicitly, as a
    // moved-from std::function has no specified content.
    InterstitialCompletion completion = std::move(_lastShowInterstitialData.CompleteCallback);
    _lastShowInterstitialData.CompleteCallback = nullptr;
    // The requester hears of the end before the general listeners do, so anything it starts in the
    // callback is already under way when the event is raised.
    if (completion) completion();
    OnInterstitialShowCompleted.Raise(success);
}

void AdsManager::RewardedStarted() {
    if (!_isRewardedOnShow) {
        SDKLog::Warning("Rewarded show start reported without a request; ignored.");
        return;
    }
    SDKLog::Info("Rewarded show started.");
    if (!_fullscreenPaused) {
        _fullscreenPaused = true;
        TimeScaleHooks::Pause();
    }
    OnRewardedShowStarted.Raise(_lastShowRewardedData.Origin);
}

void AdsManager::RewardedFinished(bool success, bool rewardEarned) {
    if (!_isRewardedOnShow) {
        SDKLog::Warning("Rewarded show completion reported without a request; ignored.");
        return;
    }
    SDKLog::Info(std::string("Rewarded show completed with result ") + BoolText(success) +
                 " and reward earn status " + BoolText(rewardEarned) + ".");
    _fullscreenPaused = false;
    TimeScaleHooks::Resume();
    _rewardedLastShowCompletedTime = SessionTime();
    // Counts completed shows, not rewards. With success true and rewardEarned false the count goes
    // up by one, the caller gets false and the event carries both values.
    if (success) AddOne(TotalWatchedRewardedCountKey);
    _isRewardedOnShow = false;
    _fullscreenWaitStart = -1.0;
    RewardedCompletion completion = std::move(_lastShowRewardedData.CompleteCallback);
    _lastShowRewardedData.CompleteCallback = nullptr;
    // Copied before the callback, since a new request made there replaces the stored origin and
    // the event below has to name the show that ended.
    const std::string origin = _lastShowRewardedData.Origin;
    if (completion) completion(rewardEarned);
    OnRewardedShowCompleted.Raise(success, rewardEarned, origin);
}

// Lifting the suspension starts a grace period: at session second 120 with a safe duration of 30,
// interstitials stay held back until second 150. Each call with false sets that moment anew, even
// when nothing was suspended.
void AdsManager::SetInterstitialAdsSuspended(bool isSuspended) {
    _isInterstitialAdsSuspended = isSuspended;
    if (!isSuspended)
        _interstitialUnsuspendSafeSessionTime =
            SessionTime() + (Configs() != nullptr ? Configs()->InterstitialUnsuspendSessionSafeDuration : 0.f);
}

// Takes effect at the next Update, which folds the flag into the ready state and raises the change
// event if that state differs.
void AdsManager::SetRewardedAdsSuspended(bool isSuspended) { _isRewardedAdsSuspended = isSuspended; }

// Acts as if an interstitial had just finished: the self cooldown starts over, while the one after
// rewarded shows is untouched.
void AdsManager::ResetInterstitialCooldown() { _interstitialLastShowCompletedTime = SessionTime(); }

// The flag goes up first, so the banner can't pass CanShowBannerAd again, and the banner is hidden
// before it is destroyed. Rewarded shows don't test this flag and stay available.
void AdsManager::SetForcedAdsBlocked() {
    _isForcedAdsBlocked = true;
    SetBannerVisibility(false);
    if (_platform != nullptr) _platform->DestroyBanner();
    SDKLog::Info("Forced ads are blocked.");
}

void AdsManager::BannerLoaded(bool success, std::string error) {
    if (success) {
        SDKLog::Info("Banner load finished.");
        // Set before the visibility call, because CanShowBannerAd tests it. A failed load leaves
        // it alone, so a banner that loaded earlier still counts as ready.
        _isBannerAdsReady = true;
        SetBannerVisibility(IsInitialized() && !_isAllAdsBlocked && !_isForcedAdsBlocked && _isBannerAdsEnabled);
    } else {
        SDKLog::Warning("Banner load failed : " + error);
    }
    OnBannerLoadFinished.Raise(success, error);
}

// Converts the platform's banner height to screen pixels: a height of 50 on a screen twice the
// reference width gives 100. The result is capped at the screen height, and unusable values give
// 0. Whether the banner has loaded isn't tested, only whether banners are allowed and the platform
// is a real one.
float AdsManager::BannerScreenHeight() const {
    if (_platform == nullptr || _platform->IsDummy() || _isAllAdsBlocked || _isForcedAdsBlocked || !_isBannerAdsEnabled)
        return 0.f;
    const float height = _platform->GetBannerHeight() * static_cast<float>(Platform::Screen::Width()) /
                         BannerReferenceScreenWidth;
    return std::isfinite(height) && height > 0.f ? std::min(height, static_cast<float>(Platform::Screen::Height())) : 0.f;
}

void AdsManager::SetBannerVisibility(bool isVisible) {
    if (isVisible) {
        if (!CanShowBannerAd()) {
            SDKLog::Info(std::string("Banner show request rejected. (IsInitialized:") + BoolText(IsInitialized()) +
                         ", IsAllAdsBlocked:" + BoolText(_isAllAdsBlocked) +
                         ", IsForcedAdsBlocked:" + BoolText(_isForcedAdsBlocked) +
                         ", IsBannerAdsEnabled:" + BoolText(_isBannerAdsEnabled) +
                         ", IsBannerAdsReady:" + BoolText(_isBannerAdsReady) + ")");
            return;
        }
        SDKLog::Info("Banner show request will be sent to ad platform.");
        _platform->ShowBanner();
    } else if (!IsInitialized() || _platform == nullptr) {
        SDKLog::Info("Banner hide request rejected. AdsManager not initialized yet.");
    } else {
        SDKLog::Info("Banner hide request will be sent to ad platform.");
        _platform->HideBanner();
    }
    // The background is needed only when the platform doesn't draw its own. A rejected show
    // request has returned above and leaves this state as it was, whereas a hide request turns it
    // off even if it was rejected.
    _isBannerBackgroundActive = isVisible && _platform != nullptr && !_platform->IsBannerBackgroundAutoHandled() &&
                                CanShowBannerAd();
    SDKLog::Info(std::string("Banner background visibility set as ") + BoolText(_isBannerBackgroundActive));
}

} // namespace KaltroGames::Marketing::Ads
