/*
 * Carries the amount of a tapped pin to the popup and pays it out at the close. The pin manager's
 * event stores the amount and requests the show; OnOfferClosed has PaymentFor work out the sum and
 * hands it to the services.
 */
#include "offers/popups/MoneyPopupOffer.h"

#include <optional>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "offers/pins/MoneyOffersPinManager.h"
#include "offers/popups/PopupOfferConditions.h"
#include "platform/log/Log.h"

MoneyPopupOffer::MoneyPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController)
    : EventPopupOfferBase(gameplayController, popupOffersController) {
    GameplayServices* services = PopupOfferConditions::Services(gameplayController);
    MoneyOffersPinManager* pins = services != nullptr ? services->MoneyPins() : nullptr;
    if (pins == nullptr) return; // no money pins: the offer never asks
    pins->OnRequestMoneyOfferPopup.Subscribe(this, &MoneyPopupOffer::MoneyOffersPinManager_RequestMoneyOfferPopup);
    _pins = Platform::Ref<MoneyOffersPinManager>(pins);
}

// The pin manager may be destroyed before this offer, so the Ref is asked before unsubscribing.
MoneyPopupOffer::~MoneyPopupOffer() {
    if (MoneyOffersPinManager* pins = _pins.Get()) pins->OnRequestMoneyOfferPopup.Unsubscribe(this);
}

bool MoneyPopupOffer::CanBeMissed() const { return PopupOfferConditions::Configs().MoneyBoosterPopupOfferCanBeMissed; }

void MoneyPopupOffer::MoneyOffersPinManager_RequestMoneyOfferPopup(int newMoneyOfferValue) {
    // Returning before the assignment keeps the amount of the offer on screen, which its close
    // will pay.
    if (IsOfferActive()) return; // the offer is on screen: the tap is ignored
    MoneyOfferValue = newMoneyOfferValue;
    RequestPopupShow();
}

// With an offer of 500 and a multiplier of 3, an unclaimed close pays 500 and a claimed one 1500.
// An offer of 2000000000 doubled would pass the int32_t range and is held at 2147483646.
int32_t MoneyPopupOffer::PaymentFor(bool isClaimed) const {
    return PopupOfferConditions::SaturatedPayment(
        MoneyOfferValue, PopupOfferConditions::Configs().MoneyOffersPinControllerEarnRewardedMultiplier, isClaimed);
}

// There is no early return for an unclaimed close, as that one pays the plain amount too.
void MoneyPopupOffer::OnOfferClosed(bool isClaimed) {
    const int32_t payment = PaymentFor(isClaimed);
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    if (services == nullptr) {
        Platform::Log::Error("MoneyPopupOffer: no money wallet to pay the offer into");
        return;
    }
    services->AddMoney(payment, Key(), std::nullopt, std::nullopt);
}
