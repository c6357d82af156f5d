/*
 * Binds the shared boost offer to the speed boost. The span from PopupShowTimeArray is a view of
 * the configured stamp list, not a copy, so a caller must not keep it beyond that list's life.
 */
#include "offers/popups/DoubleSpeedPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "economy/boosts/BoostManager.h"
#include "offers/popups/PopupOfferConditions.h"

DoubleSpeedPopupOffer::DoubleSpeedPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController)
    : BoostPopupOfferBase(gameplayController, popupOffersController) {}

bool DoubleSpeedPopupOffer::CanBeMissed() const { return PopupOfferConditions::Configs().SpeedBoosterPopupOfferCanBeMissed; }

std::span<const int> DoubleSpeedPopupOffer::PopupShowTimeArray() const { return PopupOfferConditions::Configs().SpeedBoosterPopupTimeStamps; }

BoostBase* DoubleSpeedPopupOffer::BoostOf(const BoostManager& boosts) const { return boosts.SpeedBoost(); }
