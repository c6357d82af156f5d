/*
 * Answers the questions specific to the money boost offer. The missed-offer switch and the stamps
 * are read from the configuration at each call and not cached here, while BoostOf picks the boost
 * out of the manager it is given.
 */
#include "offers/popups/DoubleMoneyPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "economy/boosts/BoostManager.h"
#include "offers/popups/PopupOfferConditions.h"

DoubleMoneyPopupOffer::DoubleMoneyPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController)
    : BoostPopupOfferBase(gameplayController, popupOffersController) {}

bool DoubleMoneyPopupOffer::CanBeMissed() const { return PopupOfferConditions::Configs().MoneyBoosterPopupOfferCanBeMissed; }

std::span<const int> DoubleMoneyPopupOffer::PopupShowTimeArray() const { return PopupOfferConditions::Configs().MoneyBoosterPopupTimeStamps; }

BoostBase* DoubleMoneyPopupOffer::BoostOf(const BoostManager& boosts) const { return boosts.MoneyBoost(); }
