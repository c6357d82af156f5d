#pragma once
// PopupOffersController: the one owner of every popup offer (scene component). It creates the
// offers when the gameplay controller initialises it, runs the global life-time clock that
// drives the time-based offers through their stamps, keeps the clock still for a quiet period
// after the start and after certain popups close, shows one popup at a time (later requests
// wait in a queue, unless the offer may show on top), offers one offer declined in an earlier
// start at random, holds interstitials back during the first seconds of every popup and resets
// the offers at a map change. It draws nothing: a show goes to OnPopupShowRequested (the main
// popup panel, or a test), which reports back through the offer's OfferShown / OfferClosed.
//
// The clock is a double in memory (a float stops advancing after some days of play) and is
// stored as a float under "PopupGlobalLifeTime" when the game pauses or quits; a stored value
// that is not finite or below 0 reads as 0 with a log line.
//
// Clock states: Quiet (the quiet-period count runs, the clock stands still), Held (a popup of
// the stopping kind is on screen: clock and count still) and Running. The clock is never held
// with no popup on screen: when a close hands a queued offer over instead of restarting the
// quiet period, the restart is owed to the close of the last popup of that chain.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "offers/popups/PopupOfferBase.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GameplayController;
class GameIAPManager;
class IAPBundlePopupOffer;

class PopupOffersController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PopupOffersController)

    static constexpr std::string_view GlobalLifeTimeSaveKey = "PopupGlobalLifeTime";

    PopupOffersController() = default;
    // A copy (a template) starts with no offers and is not initialised.
    PopupOffersController(const PopupOffersController& other);
    ~PopupOffersController() override;

    // Once: creates every offer (one bundle offer per catalogue bundle), initialises and wires
    // them, reads the stored clock and starts the start quiet period.
    void Initialize(GameplayController* gameplayController);
    // The same with the offers given (in list order) instead of the game's own: for tests and
    // tools.
    void InitializeWithOffers(GameplayController* gameplayController,
                              std::vector<std::unique_ptr<PopupOfferBase>> offersInListOrder);
    bool IsInitialized() const { return _isInitialized; }

    // --- Shows.
    // The main popup panel listens and shows the offer's panel at once.
    Platform::Event<PopupOfferBase*> OnPopupShowRequested;
    // The handler of every offer's show request: queued while a popup is on screen (unless the
    // offer shows on top), a repeated request of a queued offer is dropped.
    void PreparePopUpToShow(PopupOfferBase* popupOffer);
    // Hands one offer to the panel.
    void OnRequestPopupShow(PopupOfferBase* popupOffer);
    // The oldest queued offer (taken out of the queue), or null.
    PopupOfferBase* TryGetPreparedOffersFromQueue();
    int QueuedOfferCount() const { return static_cast<int>(_preparedOffersQueue.size()); }
    PopupOfferBase* CurrentShowingPopupOffer() const { return _currentShowingPopupOffer; }
    // Handlers of every offer's OnPopupShown / OnPopupClosed.
    void PopupOffer_OnPopupShown(bool isEventBased);
    void PopupOffer_OnPopupClosed(PopupOfferBase* offer, bool isEventBased);
    // Runs every offer's per-frame step; true when some offer is on screen afterwards.
    bool IsAnyPopupOfferIsActiveNow();
    // The offers on screen (the panel lifts its input blocker at 0).
    int ActivePopupOfferCount() const;

    // --- Missed-offer pick (one per start).
    bool HasMissedPopupOffer() const;
    // A missed offer drawn evenly with the engine's seeded random numbers; null when none.
    PopupOfferBase* GetRandomMissedOffer() const;
    bool SessionStartMissedOfferShown() const { return _sessionStartMissedOfferShown; }

    // --- The clock.
    // The stored clock (0 when absent, not finite or below 0).
    static double GetSavedLifeTime();
    static void SaveGlobalLifeTime(double lifeTime);
    double PopupGlobalLifeTime() const { return _popupGlobalLifeTime; }
    // The clock truncated to whole seconds, saturating at the 32-bit range.
    int32_t PopupGlobalLifeTimeSeconds() const;
    void SetLifeTimerActiveState(bool isActive) { IsLifeTimeActive = isActive; }
    // Starts a quiet period of safeDuration seconds (0: the clock runs at once).
    void SetLifeTimeSafeDurationActiveState(bool isActive, float safeDuration);
    void HandleTimerLogic();
    void HandleSafeDurationTimerLogic();
    float PopupSafeDurationTimer() const { return _popupSafeDurationTimer; }
    float PopupSafeDuration() const { return _popupSafeDuration; }

    // --- Map changes.
    void LevelChangeReset();
    // Every offer except those whose exact class is T.
    template <typename T> void LevelChangeResetExcept() {
        StampLastPopupShownTime();
        for (PopupOfferBase* offer : _allPopupOffers)
            if (typeid(*offer) != typeid(T)) offer->LevelChangeReset();
    }
    // Only the first offer that is a T.
    template <typename T> void LevelChangeReset() {
        if (T* offer = GetPopupOffer<T>()) {
            StampLastPopupShownTime();
            offer->LevelChangeReset();
        }
    }
    // Every offer's unload (drops the offers' request subscribers).
    void Unload();

    // --- The offers.
    // The first offer in list order that is a T, or null.
    template <typename T> T* GetPopupOffer() const {
        for (PopupOfferBase* offer : _allPopupOffers)
            if (auto* t = dynamic_cast<T*>(offer)) return t;
        return nullptr;
    }
    // Every offer in list order: the eleven kinds, the gold shop, then the bundles by id.
    const std::vector<PopupOfferBase*>& AllPopupOffers() const { return _allPopupOffers; }
    const std::vector<IAPBundlePopupOffer*>& IAPBundlePopupOffers() const { return _iapBundlePopupOffers; }

    // --- Readable and writable state.
    bool IsPopupOfferActive = false;
    float LastPopupShownTime = 0.f;
    bool IsLifeTimeActive = false;
    bool IsLifeTimeSafeDurationActive = false;
    bool IsLifeTimeSafeDurationTimerPaused = false;
    // Declared for bundle stamps; the bundle offers take theirs from the configuration.
    std::map<int, std::vector<int>> BundlePopupShowTimesTable;

    // The product catalogue whose bundles get one offer each (set in the scene; none: the
    // catalogue's published instance, if any). Its lists must be filled before Initialize.
    Platform::Ref<GameIAPManager> gameIAPManager;

    // The advertisement links (default: the marketing library's advertisement manager; no
    // manager: no rewarded advertisement, nothing to suspend).
    std::function<bool()> canShowRewardedAd;
    std::function<void(bool)> setInterstitialAdsSuspended;

    void OnFrame() override;
    void OnDestroy() override;

private:
    void StampLastPopupShownTime();
    void WireOffers();
    void UnwireOffers();
    void CreateGameOffers(GameplayController* gameplayController);
    bool CanShowRewardedAdNow() const;
    // Some popup other than except is on screen or was handed over this frame.
    bool IsAnotherPopupOnScreen(const PopupOfferBase* except) const;
    void RestartQuietPeriodAfterClose();
    void SuspendInterstitials(bool isSuspended);
    void Application_OnPause(bool paused);
    void Application_OnQuit();

    std::vector<std::unique_ptr<PopupOfferBase>> _ownedOffers; // creation order
    std::vector<PopupOfferBase*> _allPopupOffers;               // list order
    std::vector<IAPBundlePopupOffer*> _iapBundlePopupOffers;
    // First in, first out; room for every offer is reserved at Initialize (an offer waits at
    // most once), so queueing allocates nothing.
    std::vector<PopupOfferBase*> _preparedOffersQueue;
    PopupOfferBase* _currentShowingPopupOffer = nullptr;
    GameplayController* _gameplayController = nullptr;
    bool _isInitialized = false;
    bool _sessionStartMissedOfferShown = false;
    float _lastPopupShownTime = -3.4028235e38f;
    bool _interstitialSuspendSafeDurationPassed = false;
    double _popupGlobalLifeTime = 0.0;
    float _popupSafeDurationTimer = 0.f;
    float _popupSafeDuration = 0.f;
    // A close of the restarting kind handed a queued offer over: the quiet period restarts when
    // the last popup of the chain closes, whatever its kind.
    bool _restartOwedByChain = false;
    // Offers handed to the panel since this frame's active flag was computed and not closed
    // yet: each counts as on screen at once, before its panel reports it shown. Room is
    // reserved at Initialize.
    std::vector<PopupOfferBase*> _handedOverThisFrame;
};
