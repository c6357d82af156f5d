/*
 * Owns the popup offers, decides which one is handed to the panels, and runs the life-time clock
 * that time-based offers follow. A request arrives through an offer's event and is either passed
 * on through OnPopupShowRequested or kept in a queue. Shown and closed reports come back the same
 * way and stop the clock, pull the next offer or restart the quiet period. OnFrame drives updates,
 * leftover queue entries, the session-start missed offer and both timers. Initialize or
 * InitializeWithOffers must come first, since frames and saves do nothing until then.
 */
#include "offers/popups/PopupOffersController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/config/GameConfigs.h"
#include "economy/shop/GameIAPManager.h"
#include "marketing/MarketingManager.h"
#include "offers/popups/AutoTapPopupOffer.h"
#include "offers/popups/DoubleMoneyPopupOffer.h"
#include "offers/popups/DoubleSpeedPopupOffer.h"
#include "offers/popups/GoldShopPopupOffer.h"
#include "offers/popups/IAPBundlePopupOffer.h"
#include "offers/popups/MineNewNumberPopupOffer.h"
#include "offers/popups/MoneyPopupOffer.h"
#include "offers/popups/NewNumberPopupOffer.h"
#include "offers/popups/NewWheelPopupOffer.h"
#include "offers/popups/NoAdsPopupOffer.h"
#include "offers/popups/OfflineIncomePopupOffer.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/SpecialBumperPopupOffer.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/random/Random.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

namespace {

// The pointer is tested on each call, so a configuration published later takes over from the
// defaults.
const GameConfigs& Configs() {
    static const GameConfigs defaults;
    return GameConfigs::Instance != nullptr ? *GameConfigs::Instance : defaults;
}

KaltroGames::Marketing::Ads::AdsManager* Ads() { return KaltroGames::Marketing::MarketingManager::Ads(); }

} // namespace

// Only the bundle table and the catalogue reference are copied. Offers, queue and subscriptions
// belong to one controller, so a copy has to be initialized itself.
PopupOffersController::PopupOffersController(const PopupOffersController& other)
    : Platform::Component(other), BundlePopupShowTimesTable(other.BundlePopupShowTimesTable),
      gameIAPManager(other.gameIAPManager) {}

// Covers a controller destroyed without OnDestroy. After OnDestroy the offer list is empty and
// unwiring has nothing to do; otherwise the offers are still alive here, because members are
// destroyed after this body.
PopupOffersController::~PopupOffersController() {
    Platform::Application::OnPause().Unsubscribe(this);
    Platform::Application::OnQuit().Unsubscribe(this);
    UnwireOffers();
}

void PopupOffersController::Initialize(GameplayController* gameplayController) {
    if (_isInitialized) return;
    _gameplayController = gameplayController;
    CreateGameOffers(gameplayController);
    InitializeWithOffers(gameplayController, {});
}

// Fills the owning list only; InitializeWithOffers then initializes and wires the offers. Kinds
// subscribe to outside events in their constructors, so moving a creation line also changes the
// order of those subscriptions.
void PopupOffersController::CreateGameOffers(GameplayController* gc) {
    // Creation order; the list order is set below.
    auto newNumber = std::make_unique<NewNumberPopupOffer>(gc, this);
    auto newWheel = std::make_unique<NewWheelPopupOffer>(gc, this);
    auto startCount = std::make_unique<PermanentStartCountPopupOffer>(gc, this);
    auto offline = std::make_unique<OfflineIncomePopupOffer>(gc, this);
    auto money = std::make_unique<MoneyPopupOffer>(gc, this);
    auto noAds = std::make_unique<NoAdsPopupOffer>(gc, this);
    auto mineNewNumber = std::make_unique<MineNewNumberPopupOffer>(gc, this);
    auto doubleMoney = std::make_unique<DoubleMoneyPopupOffer>(gc, this);
    auto doubleSpeed = std::make_unique<DoubleSpeedPopupOffer>(gc, this);
    auto specialBumper = std::make_unique<SpecialBumperPopupOffer>(gc, this);
    auto autoTap = std::make_unique<AutoTapPopupOffer>(gc, this);
    std::vector<std::unique_ptr<IAPBundlePopupOffer>> bundles;
    const GameIAPManager* catalogue = gameIAPManager ? gameIAPManager.Get() : GameIAPManager::Instance;
    if (catalogue != nullptr) {
        int bundleId = 0;
        for (const auto& bundle : catalogue->bundleProducts) {
            // Counted before the empty test, so an id follows the catalogue position: with the
            // second of three entries empty, the offers get ids 1 and 3.
            ++bundleId;
            if (!bundle) {
                Platform::Log::Error("PopupOffersController: catalogue bundle " + std::to_string(bundleId) +
                                     " is empty; it gets no popup offer");
                continue;
            }
            bundles.push_back(std::make_unique<IAPBundlePopupOffer>(bundleId, bundle, gc, this));
        }
    }
    auto goldShop = std::make_unique<GoldShopPopupOffer>(gc, this);

    std::vector<std::unique_ptr<PopupOfferBase>> list;
    // 12 is the number of fixed offers pushed below; the bundles come after them.
    list.reserve(12 + bundles.size());
    list.push_back(std::move(newNumber));
    list.push_back(std::move(newWheel));
    list.push_back(std::move(startCount));
    list.push_back(std::move(offline));
    list.push_back(std::move(money));
    list.push_back(std::move(noAds));
    list.push_back(std::move(mineNewNumber));
    list.push_back(std::move(doubleMoney));
    list.push_back(std::move(doubleSpeed));
    list.push_back(std::move(specialBumper));
    list.push_back(std::move(autoTap));
    list.push_back(std::move(goldShop));
    _iapBundlePopupOffers.clear();
    for (auto& bundle : bundles) {
        // The plain pointer is taken before the move, which would leave the unique_ptr null.
        // _ownedOffers keeps ownership.
        _iapBundlePopupOffers.push_back(bundle.get());
        list.push_back(std::move(bundle));
    }
    _ownedOffers = std::move(list);
}

// Adds the given offers after those already owned and skips null entries. The first successful
// call wins; later ones return at once and destroy what they were given.
void PopupOffersController::InitializeWithOffers(GameplayController* gameplayController,
                                                 std::vector<std::unique_ptr<PopupOfferBase>> offersInListOrder) {
    if (_isInitialized) return;
    _gameplayController = gameplayController;
    for (auto& offer : offersInListOrder)
        if (offer) _ownedOffers.push_back(std::move(offer));
    _allPopupOffers.clear();
    _allPopupOffers.reserve(_ownedOffers.size());
    for (auto& offer : _ownedOffers) _allPopupOffers.push_back(offer.get());
    // Room for every offer once: neither the queue nor the hand-over list allocates later.
    _preparedOffersQueue.reserve(_allPopupOffers.size() + 1);
    _handedOverThisFrame.reserve(_allPopupOffers.size() + 1);

    for (PopupOfferBase* offer : _allPopupOffers) offer->Initialize();
    WireOffers();
    // The stored time must be loaded before the pause and quit handlers are subscribed and
    // _isInitialized is set, or a save could overwrite it with a clock that never read it.
    _popupGlobalLifeTime = GetSavedLifeTime();
    SetLifeTimeSafeDurationActiveState(true, Configs().TimeBasedPopupSessionSafeDuration);
    _preparedOffersQueue.clear();
    Platform::Application::OnPause().Subscribe(this, &PopupOffersController::Application_OnPause);
    Platform::Application::OnQuit().Subscribe(this, &PopupOffersController::Application_OnQuit);
    _isInitialized = true;
    Platform::Log::Info("PopupOffersController: " + std::to_string(_allPopupOffers.size()) + " popup offers (" +
                        std::to_string(_iapBundlePopupOffers.size()) + " bundle offers), life time " +
                        std::to_string(_popupGlobalLifeTime) + " s");
}

void PopupOffersController::WireOffers() {
    for (PopupOfferBase* offer : _allPopupOffers) {
        offer->OnRequestPopupShow.Subscribe(this, &PopupOffersController::PreparePopUpToShow);
        offer->OnPopupShown.Subscribe(this, &PopupOffersController::PopupOffer_OnPopupShown);
        offer->OnPopupClosed.Subscribe(this, &PopupOffersController::PopupOffer_OnPopupClosed);
    }
}

void PopupOffersController::UnwireOffers() {
    for (PopupOfferBase* offer : _allPopupOffers) {
        offer->OnRequestPopupShow.Unsubscribe(this);
        offer->OnPopupShown.Unsubscribe(this);
        offer->OnPopupClosed.Unsubscribe(this);
    }
}

// --- Shows.

bool PopupOffersController::IsAnotherPopupOnScreen(const PopupOfferBase* except) const {
    // Two lists are needed because a panel may report OfferShown later than the hand-over. Until
    // then the offer is not active and only _handedOverThisFrame shows that the screen is taken.
    for (const PopupOfferBase* offer : _allPopupOffers)
        if (offer != except && offer->IsOfferActive()) return true;
    for (const PopupOfferBase* offer : _handedOverThisFrame)
        if (offer != except) return true;
    return false;
}

// Entry point for each offer's show request. Offers that may show on top skip the queue and are
// handed over directly; the others wait behind a popup, and an offer already waiting is not queued
// twice.
void PopupOffersController::PreparePopUpToShow(PopupOfferBase* popupOffer) {
    if (popupOffer == nullptr) return;
    if (!popupOffer->CanShowOnTop()) {
        if (std::find(_preparedOffersQueue.begin(), _preparedOffersQueue.end(), popupOffer) !=
            _preparedOffersQueue.end())
            return;
        // The flag of this frame's start, or an offer handed over since: one popup at a time.
        if (IsPopupOfferActive || !_handedOverThisFrame.empty()) {
            _preparedOffersQueue.push_back(popupOffer);
            return;
        }
    }
    OnRequestPopupShow(popupOffer);
}

void PopupOffersController::OnRequestPopupShow(PopupOfferBase* popupOffer) {
    _currentShowingPopupOffer = popupOffer;
    LastPopupShownTime = Platform::Time::GameTime();
    // Recorded before the event is raised, so a request made from inside a panel's handler finds
    // the list filled and is queued instead of opening a second popup.
    if (std::find(_handedOverThisFrame.begin(), _handedOverThisFrame.end(), popupOffer) == _handedOverThisFrame.end())
        _handedOverThisFrame.push_back(popupOffer);
    OnPopupShowRequested.Raise(popupOffer);
}

PopupOfferBase* PopupOffersController::TryGetPreparedOffersFromQueue() {
    if (_preparedOffersQueue.empty()) return nullptr;
    PopupOfferBase* offer = _preparedOffersQueue.front();
    _preparedOffersQueue.erase(_preparedOffersQueue.begin());
    return offer;
}

void PopupOffersController::PopupOffer_OnPopupShown(bool isEventBased) {
    // With the setting off, an event-based popup stops the clock and holds the quiet count, so
    // time-based stamps do not pass behind it. Other shows leave both running.
    if (isEventBased && !Configs().IsTimeBasedPopupsPausesGlobalTimer) {
        IsLifeTimeActive = false;
        IsLifeTimeSafeDurationTimerPaused = true;
    }
    // This stamp moves only when a panel reports a show, and OnFrame measures the interstitial
    // suspension from it. LastPopupShownTime is also renewed at hand-over, on each active frame
    // and on map changes, so the two cannot replace each other.
    _lastPopupShownTime = Platform::Time::GameTime();
    _interstitialSuspendSafeDurationPassed = false;
}

void PopupOffersController::PopupOffer_OnPopupClosed(PopupOfferBase* offer, bool isEventBased) {
    // Removed at once, because a popup shown and closed within one frame would otherwise make
    // PreparePopUpToShow queue further requests until the next frame.
    std::erase(_handedOverThisFrame, offer);
    _currentShowingPopupOffer = nullptr;
    // With the setting off, closing an event-based offer restarts the quiet period; with it on,
    // closing a time-based one does.
    const bool restartingKind = isEventBased != Configs().IsTimeBasedPopupsPausesGlobalTimer;
    // A popup shown on top closed over another that is still on screen: nothing is shown and the
    // clock waits for the close of the last one.
    if (IsAnotherPopupOnScreen(offer)) {
        if (restartingKind) _restartOwedByChain = true;
        return;
    }
    if (PopupOfferBase* next = TryGetPreparedOffersFromQueue()) {
        // The restart is remembered until the chain ends. With the setting off, an event-based
        // close followed by a queued time-based offer sets this flag, and the second close then
        // restarts the period although its own kind would not.
        if (restartingKind) _restartOwedByChain = true;
        OnRequestPopupShow(next);
        return;
    }
    if (restartingKind || _restartOwedByChain) RestartQuietPeriodAfterClose();
    _restartOwedByChain = false;
    // Reached only when nothing is on screen or waiting, so interstitials are not released between
    // two chained popups.
    SuspendInterstitials(false);
}

void PopupOffersController::RestartQuietPeriodAfterClose() {
    // The count goes to 0 first because SetLifeTimeSafeDurationActiveState may return early and
    // does not touch it. A 30-second period held at 12 seconds with a cooldown of 10 stays at 30
    // and counts again from 0; a cooldown of 60 replaces it. The last line then releases the hold.
    _popupSafeDurationTimer = 0.f;
    SetLifeTimeSafeDurationActiveState(true, Configs().TimeBasedPopupCooldown);
    IsLifeTimeSafeDurationTimerPaused = false;
}

// More than a query: it also runs each offer's per-frame Update. It belongs in OnFrame once per
// frame and must not stop at the first active offer, or the later ones would miss their update.
bool PopupOffersController::IsAnyPopupOfferIsActiveNow() {
    bool any = false;
    for (PopupOfferBase* offer : _allPopupOffers) {
        offer->Update();
        if (offer->IsOfferActive()) {
            LastPopupShownTime = Platform::Time::GameTime();
            any = true;
        }
    }
    return any;
}

int PopupOffersController::ActivePopupOfferCount() const {
    int count = 0;
    for (const PopupOfferBase* offer : _allPopupOffers)
        if (offer->IsOfferActive()) ++count;
    return count;
}

// --- Missed-offer pick.

bool PopupOffersController::HasMissedPopupOffer() const {
    for (const PopupOfferBase* offer : _allPopupOffers)
        if (offer->CanBeMissed() && offer->IsMissed()) return true;
    return false;
}

PopupOfferBase* PopupOffersController::GetRandomMissedOffer() const {
    int count = 0;
    for (const PopupOfferBase* offer : _allPopupOffers)
        if (offer->CanBeMissed() && offer->IsMissed()) ++count;
    if (count == 0) return nullptr;
    // Counting first and walking again avoids building a list. If A and C of A, B, C are missed
    // and the pick is 1, A lowers it to 0, B is skipped and C is returned.
    int pick = Platform::Random::Range(0, count);
    for (PopupOfferBase* offer : _allPopupOffers) {
        if (!offer->CanBeMissed() || !offer->IsMissed()) continue;
        if (pick-- == 0) return offer;
    }
    return nullptr;
}

// --- The clock.

double PopupOffersController::GetSavedLifeTime() {
    const float stored = Platform::SettingsStore::GetFloat(GlobalLifeTimeSaveKey, 0.f);
    // NaN, infinity and negative values would spoil every later stamp comparison, so they restart
    // the clock at 0.
    if (!std::isfinite(stored) || stored < 0.f) {
        Platform::Log::Error("PopupOffersController: stored " + std::string(GlobalLifeTimeSaveKey) + " " +
                             std::to_string(stored) + " is not a valid life time; reading 0");
        return 0.0;
    }
    return stored;
}

void PopupOffersController::SaveGlobalLifeTime(double lifeTime) {
    // The cap keeps the narrowing within float range, and NaN, infinity or a negative time is
    // saved as 0. The stored float is coarser than the running double: 16777217 seconds is saved
    // as 16777216.
    const float value = std::isfinite(lifeTime) && lifeTime > 0.0 ? static_cast<float>(std::min<double>(lifeTime, 3.4e38))
                                                                   : 0.f;
    Platform::SettingsStore::SetFloat(GlobalLifeTimeSaveKey, value);
}

int32_t PopupOffersController::PopupGlobalLifeTimeSeconds() const {
    return Platform::NumberConvert::SaturatingToInt32(_popupGlobalLifeTime);
}

// Sets the length and state of the quiet period, during which the clock stands still. The elapsed
// count is left alone, so a caller that wants a full period zeroes it first. A length of 0 means
// no period, and the clock runs at once whatever isActive says.
void PopupOffersController::SetLifeTimeSafeDurationActiveState(bool isActive, float safeDuration) {
    // A held count whose own period is at least as long restarts with its own length. Only a
    // period that is still counting can be kept: with none counting (the start period is over)
    // the new one is taken, so a 0-second cooldown starts the clock at once.
    if (IsLifeTimeSafeDurationTimerPaused && IsLifeTimeSafeDurationActive && safeDuration <= _popupSafeDuration)
        return;
    _popupSafeDuration = safeDuration;
    if (safeDuration != 0.f) {
        IsLifeTimeSafeDurationActive = isActive;
        IsLifeTimeSafeDurationTimerPaused = !isActive;
        IsLifeTimeActive = !isActive;
    } else {
        IsLifeTimeSafeDurationActive = false;
        IsLifeTimeActive = true;
    }
}

void PopupOffersController::HandleTimerLogic() {
    // The clock advances before the checks, so each offer is tested against this frame's time. It
    // counts only frames in which IsLifeTimeActive is set, not real time.
    _popupGlobalLifeTime += Platform::Time::Delta();
    for (PopupOfferBase* offer : _allPopupOffers)
        if (offer->IsTimeBased() && offer->IsPopupAvailable()) offer->CheckTimeBasedPopupActivation(_popupGlobalLifeTime);
}

void PopupOffersController::HandleSafeDurationTimerLogic() {
    if (IsLifeTimeSafeDurationTimerPaused) return;
    _popupSafeDurationTimer += Platform::Time::Delta();
    // At 9.9 of 10 seconds, a frame of 0.2 ends the period at 10.1; the extra 0.1 is not added to
    // the life-time clock.
    if (_popupSafeDurationTimer >= _popupSafeDuration) {
        _popupSafeDuration = 0.f;
        IsLifeTimeActive = true;
        IsLifeTimeSafeDurationActive = false;
    }
}

// --- Map changes.

void PopupOffersController::StampLastPopupShownTime() { LastPopupShownTime = Platform::Time::GameTime(); }

void PopupOffersController::LevelChangeReset() {
    StampLastPopupShownTime();
    for (PopupOfferBase* offer : _allPopupOffers) offer->LevelChangeReset();
}

// Each offer clears its request event here, so its later requests no longer reach this controller,
// while the shown and closed subscriptions stay.
void PopupOffersController::Unload() {
    StampLastPopupShownTime();
    for (PopupOfferBase* offer : _allPopupOffers) offer->Unload();
}

// --- Frame.

bool PopupOffersController::CanShowRewardedAdNow() const {
    // A callback that is set decides alone; the advertisement manager is asked only without one.
    // SuspendInterstitials follows the same rule.
    if (canShowRewardedAd) return canShowRewardedAd();
    const auto* ads = Ads();
    return ads != nullptr && ads->CanShowRewardedAd();
}

void PopupOffersController::SuspendInterstitials(bool isSuspended) {
    if (setInterstitialAdsSuspended) {
        setInterstitialAdsSuspended(isSuspended);
        return;
    }
    if (auto* ads = Ads()) ads->SetInterstitialAdsSuspended(isSuspended);
}

void PopupOffersController::OnFrame() {
    if (!_isInitialized) return;
    // Must come first: PreparePopUpToShow reads this flag for requests raised later in the frame,
    // and the queue step below depends on it.
    IsPopupOfferActive = IsAnyPopupOfferIsActiveNow();
    // Offers handed over in earlier frames are on screen now if their panel showed them.
    _handedOverThisFrame.clear();
    // A request queued in the frame its blocker closed (after that close had found the queue
    // empty) would wait for a close that never comes: with nothing on screen now, show it.
    if (!IsPopupOfferActive) {
        if (PopupOfferBase* next = TryGetPreparedOffersFromQueue()) OnRequestPopupShow(next);
    }

    // Happens once per session. While a missed offer exists but no rewarded advertisement can be
    // shown, the pick waits and is tried again next frame. The hook is called directly, without
    // the stamp window, and is not repeated whatever the offer does with it.
    if (!_sessionStartMissedOfferShown) {
        if (!HasMissedPopupOffer()) {
            _sessionStartMissedOfferShown = true;
        } else if (CanShowRewardedAdNow()) {
            _sessionStartMissedOfferShown = true;
            if (PopupOfferBase* offer = GetRandomMissedOffer()) offer->OnPopupCanBeActivated(_popupGlobalLifeTime);
        }
    }
    // The clock runs before the quiet count, so when the count ends in this frame, the clock first
    // advances in the next one.
    if (IsLifeTimeActive) HandleTimerLogic();
    if (IsLifeTimeSafeDurationActive) HandleSafeDurationTimerLogic();

    if (IsPopupOfferActive) {
        // With a duration of 30, interstitials are suspended on each frame of the popup's first 30
        // seconds and then released once. The flag prevents repeated releases until another show
        // resets it.
        if (Platform::Time::GameTime() - _lastPopupShownTime < Configs().PopupInterstitialSafeDuration) {
            SuspendInterstitials(true);
        } else if (!_interstitialSuspendSafeDurationPassed) {
            SuspendInterstitials(false);
            _interstitialSuspendSafeDurationPassed = true;
        }
    }
}

void PopupOffersController::Application_OnPause(bool paused) {
    // Only going into the pause saves; the return from it changes nothing.
    if (paused && _isInitialized) SaveGlobalLifeTime(_popupGlobalLifeTime);
}

void PopupOffersController::Application_OnQuit() {
    if (_isInitialized) SaveGlobalLifeTime(_popupGlobalLifeTime);
}

void PopupOffersController::OnDestroy() {
    Platform::Application::OnPause().Unsubscribe(this);
    Platform::Application::OnQuit().Unsubscribe(this);
    // Unwiring needs living offers, so it precedes the clearing. The lists of plain pointers are
    // emptied before _ownedOffers destroys the offers, so none of them is left pointing at a
    // destroyed one.
    UnwireOffers();
    // The offers drop their outside subscriptions as they go.
    _preparedOffersQueue.clear();
    _handedOverThisFrame.clear();
    _currentShowingPopupOffer = nullptr;
    _iapBundlePopupOffers.clear();
    _allPopupOffers.clear();
    _ownedOffers.clear();
}
