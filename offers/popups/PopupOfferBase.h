#pragma once
// PopupOfferBase: one popup offer (a piece, a boost, money, a bundle ...), created once by the
// popup offers controller and living as long as the scene. The offer decides when it asks to be
// shown (time-based offers on the controller's life-time clock through their stamp table, event
// offers from their own handlers) and what its close does; the controller decides whether it is
// shown now or queued; a panel (or a test) reports back through OfferShown and OfferClosed.
//
// A kind subscribes to its outside events when it is constructed and drops every one of them in
// its destructor (the controller destroys its offers with itself, so a scene reload leaves no
// handler on a destroyed offer); it reaches scene components through Platform::Ref, so a
// neighbour destroyed first is skipped.
//
// Life times are seconds of the controller's clock, a double (a float would stop advancing
// after some days of play); stamps are whole seconds.
//
// Stored: key + "_IsPopupMissed", 1 when the offer was last closed without a claim, 0 when
// claimed, absent until its first close.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

class GameplayController;
class PopupOffersController;

class PopupOfferBase {
public:
    static constexpr std::string_view IsMissedPrefKeySuffix = "_IsPopupMissed";

    PopupOfferBase(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);
    virtual ~PopupOfferBase() = default;
    PopupOfferBase(const PopupOfferBase&) = delete;
    PopupOfferBase& operator=(const PopupOfferBase&) = delete;

    // --- The kind's slots, in this order.
    virtual std::string_view Key() const = 0;
    virtual bool CanBeMissed() const = 0;
    // Shown at once even while another popup is on screen (else queued).
    virtual bool CanShowOnTop() const = 0;
    virtual bool IsTimeBased() const = 0;
    // Seconds of life time, ascending; empty for event offers.
    virtual std::span<const int> PopupShowTimeArray() const = 0;
    // The hooks of unload, level change, frame and show do nothing unless the kind needs them.
    virtual void OnUnload() {}
    virtual void OnLevelChangeReset() {}
    virtual void OnUpdate() {}
    // The stamp window is open (or the missed-offer pick chose this offer). Event offers ignore it.
    virtual void OnPopupCanBeActivated(double lifeTime) { (void)lifeTime; }
    virtual bool CanShowPopup() = 0;
    virtual void OnOfferIsShown() {}
    // The offer's effect (payment, piece, purchase request ...).
    virtual void OnOfferClosed(bool isClaimed) = 0;

    // --- Called by the controller.
    // Once, after every offer was created: availability, the stored missed flag, the first stamp.
    void Initialize();
    // IsPopupAvailable = not time-based, or a stamp table of at least 2 entries.
    void CheckIfTimeStampsDisabled();
    // Moves the next show time to the stamp after lifeTime (time-based offers only).
    void UpdateNextShowTime(double lifeTime);
    // The window test of every clock frame: open from the stamp to the safety interval after it.
    void CheckTimeBasedPopupActivation(double lifeTime);
    // Stamps LastShownTime and asks the controller to show this offer.
    void RequestPopupShow();
    void RequestTimeBasedPopup(double lifeTime);
    // The per-frame step: stamps LastShownTime while active, then OnUpdate.
    void Update();
    void LevelChangeReset();
    // Stamps LastShownTime, drops every show-request subscriber, then OnUnload.
    void Unload();

    // --- Called by the panel (or a test).
    void OfferShown();
    // The close: IsOfferActive false, OnPopupClosed (the controller's handler runs first), the
    // effect, then the stored missed flag.
    void OfferClosed(bool isClaimed);

    // The stored missed flag of any key.
    static bool CheckIfOfferMissed(std::string_view offerKey);
    static void SetOfferMissedState(std::string_view offerKey, bool isMissed);

    // --- Accessors.
    bool IsMissed() const { return _isMissed; }
    ::GameplayController* GameplayController() const { return _gameplayController; }
    ::PopupOffersController* PopupOffersController() const { return _popupOffersController; }
    bool IsOfferActive() const { return _isOfferActive; }
    void SetIsOfferActive(bool value) { _isOfferActive = value; }
    float LastShownTime() const { return _lastShownTime; }
    void SetLastShownTime(float value) { _lastShownTime = value; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsPopupAvailable() const { return _isPopupAvailable; }
    void SetIsPopupAvailable(bool value) { _isPopupAvailable = value; }
    int32_t NextShowTime() const { return _nextShowTime; }

    // OnRequestPopupShow(offer): the controller's queue handler is its subscriber.
    Platform::Event<PopupOfferBase*> OnRequestPopupShow;
    // OnPopupShown(isEventBased) and OnPopupClosed(offer, isEventBased).
    Platform::Event<bool> OnPopupShown;
    Platform::Event<PopupOfferBase*, bool> OnPopupClosed;

private:
    bool _isMissed = false;
    ::GameplayController* _gameplayController = nullptr;
    ::PopupOffersController* _popupOffersController = nullptr;
    bool _isOfferActive = false;
    float _lastShownTime = 0.f;
    bool _isInitialized = false;
    bool _isPopupAvailable = false;
    int32_t _nextShowTime = 0;
};
