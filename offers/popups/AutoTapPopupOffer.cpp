/*
 * Supplies what sets the auto-tap offer apart from other boost offers: its missed-offer switch and
 * stamp table, both looked up in the configuration at each call, and the boost that
 * BoostPopupOfferBase::OfferedBoost reaches through BoostOf.
 */
#include "offers/popups/AutoTapPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "economy/boosts/BoostManager.h"
#include "offers/popups/PopupOfferConditions.h"

AutoTapPopupOffer::AutoTapPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController)
    : BoostPopupOfferBase(gameplayController, popupOffersController) {}

bool AutoTapPopupOffer::CanBeMissed() const { return PopupOfferConditions::Configs().AutoTapPopupOfferCanBeMissed; }

std::span<const int> AutoTapPopupOffer::PopupShowTimeArray() const { return PopupOfferConditions::Configs().AutoTapPopupTimeStamps; }

BoostBase* AutoTapPopupOffer::BoostOf(const BoostManager& boosts) const { return boosts.AutoTapBoost(); }
