/*
 * Runs the life cycle of one popup offer: its next stamp, its show request, and the shown and
 * closed reports that come back. Initialize must run first, because it reads the missed flag and
 * picks the first stamp; from then on the controller's clock drives CheckTimeBasedPopupActivation.
 * The hook called there belongs to the kind, which answers through RequestTimeBasedPopup or lets
 * the window pass. Events carry requests and reports to the controller, while the missed flag goes
 * to the settings store.
 */
#include "offers/popups/PopupOfferBase.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"
#include "offers/popups/PopupOffersController.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"

namespace {

std::string MissedKey(std::string_view offerKey) {
    std::string key(offerKey);
    key += PopupOfferBase::IsMissedPrefKeySuffix;
    return key;
}

// The 5 seconds stand in only while no configuration is published.
float SafetyInterval() {
    return GameConfigs::Instance != nullptr ? GameConfigs::Instance->PassTimeStampSafetyInterval : 5.f;
}

} // namespace

PopupOfferBase::PopupOfferBase(::GameplayController* gameplayController,
                               ::PopupOffersController* popupOffersController)
    : _gameplayController(gameplayController), _popupOffersController(popupOffersController) {}

void PopupOfferBase::Initialize() {
    CheckIfTimeStampsDisabled();
    _isMissed = CheckIfOfferMissed(Key());
    UpdateNextShowTime(_popupOffersController != nullptr ? _popupOffersController->PopupGlobalLifeTime() : 0.0);
    _isInitialized = true;
}

void PopupOfferBase::CheckIfTimeStampsDisabled() {
    _isPopupAvailable = !IsTimeBased() || PopupShowTimeArray().size() >= 2;
}

void PopupOfferBase::UpdateNextShowTime(double lifeTime) {
    if (!IsTimeBased()) return;
    const std::span<const int> stamps = PopupShowTimeArray();
    if (stamps.empty()) return;
    const int32_t old = _nextShowTime;
    const int32_t value = Platform::NumberConvert::SaturatingToInt32(lifeTime);
    const int index = GenericUtilities::FindIndexFromContinousData(stamps, value);
    _nextShowTime = GenericUtilities::GetContinousData(stamps, index);
    // A lookup that gives the stamp already held would leave the same window open and let the
    // offer ask again, so the following entry is taken instead.
    if (_nextShowTime == old)
        _nextShowTime = GenericUtilities::GetContinousData(stamps, Platform::NumberConvert::SaturatingAdd(index, 1));
}

void PopupOfferBase::CheckTimeBasedPopupActivation(double lifeTime) {
    const double d = lifeTime - static_cast<double>(_nextShowTime);
    const double window = SafetyInterval();
    // With a stamp of 60 and an interval of 5, nothing happens before 60, the hook runs on each
    // checked frame from 60 to 65, and at 65.1 the stamp moves on.
    if (d >= 0.0 && d <= window) {
        OnPopupCanBeActivated(lifeTime);
    } else if (d > window) {
        UpdateNextShowTime(lifeTime);
    }
}

void PopupOfferBase::RequestPopupShow() {
    _lastShownTime = Platform::Time::GameTime();
    OnRequestPopupShow.Raise(this);
}

void PopupOfferBase::RequestTimeBasedPopup(double lifeTime) {
    RequestPopupShow();
    UpdateNextShowTime(lifeTime);
}

void PopupOfferBase::Update() {
    if (_isOfferActive) _lastShownTime = Platform::Time::GameTime();
    OnUpdate();
}

void PopupOfferBase::LevelChangeReset() {
    _lastShownTime = Platform::Time::GameTime();
    OnLevelChangeReset();
}

void PopupOfferBase::Unload() {
    _lastShownTime = Platform::Time::GameTime();
    OnRequestPopupShow.Clear();
    OnUnload();
}

void PopupOfferBase::OfferShown() {
    _isOfferActive = true;
    OnPopupShown.Raise(!IsTimeBased());
    OnOfferIsShown();
}

void PopupOfferBase::OfferClosed(bool isClaimed) {
    _isOfferActive = false;
    OnPopupClosed.Raise(this, !IsTimeBased());
    OnOfferClosed(isClaimed);
    // Only the store changes here; _isMissed keeps what Initialize read, so the session-start pick
    // is not affected by closes of this session.
    SetOfferMissedState(Key(), !isClaimed);
}

bool PopupOfferBase::CheckIfOfferMissed(std::string_view offerKey) {
    return Platform::SettingsStore::GetInt(MissedKey(offerKey), 0) == 1;
}

void PopupOfferBase::SetOfferMissedState(std::string_view offerKey, bool isMissed) {
    Platform::SettingsStore::SetInt(MissedKey(offerKey), isMissed ? 1 : 0);
}
