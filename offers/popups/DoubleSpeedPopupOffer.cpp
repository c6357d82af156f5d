#include "offers/popups/DoubleSpeedPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayServices.h"
#include "economy/boosts/BoostManager.h"
#include "offers/popups/PopupOfferConditions.h"

DoubleSpeedPopupOffer::DoubleSpeedPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController)
    : PopupOfferBase(gameplayController, popupOffersController) {}

bool DoubleSpeedPopupOffer::CanBeMissed() const { return PopupOfferConditions::Configs().SpeedBoosterPopupOfferCanBeMissed; }

std::span<const int> DoubleSpeedPopupOffer::PopupShowTimeArray() const { return PopupOfferConditions::Configs().SpeedBoosterPopupTimeStamps; }

BoostBase* DoubleSpeedPopupOffer::OfferedBoost() const {
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    BoostManager* boosts = services != nullptr ? services->Boosts() : nullptr;
    return boosts != nullptr ? boosts->SpeedBoost() : nullptr;
}

bool DoubleSpeedPopupOffer::CanShowPopup() {
    const BoostBase* boost = OfferedBoost();
    return boost != nullptr && boost->CurrentState == BoostBase::State::Ready &&
           PopupOfferConditions::IsPlayingInStage(GameplayController(), GameplayStage::Numbo);
}

void DoubleSpeedPopupOffer::OnPopupCanBeActivated(double lifeTime) {
    if (CanShowPopup()) RequestTimeBasedPopup(lifeTime);
}
