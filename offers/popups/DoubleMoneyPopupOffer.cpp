#include "offers/popups/DoubleMoneyPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayServices.h"
#include "economy/boosts/BoostManager.h"
#include "offers/popups/PopupOfferConditions.h"

DoubleMoneyPopupOffer::DoubleMoneyPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController)
    : PopupOfferBase(gameplayController, popupOffersController) {}

bool DoubleMoneyPopupOffer::CanBeMissed() const { return PopupOfferConditions::Configs().MoneyBoosterPopupOfferCanBeMissed; }

std::span<const int> DoubleMoneyPopupOffer::PopupShowTimeArray() const { return PopupOfferConditions::Configs().MoneyBoosterPopupTimeStamps; }

BoostBase* DoubleMoneyPopupOffer::OfferedBoost() const {
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    BoostManager* boosts = services != nullptr ? services->Boosts() : nullptr;
    return boosts != nullptr ? boosts->MoneyBoost() : nullptr;
}

bool DoubleMoneyPopupOffer::CanShowPopup() {
    const BoostBase* boost = OfferedBoost();
    return boost != nullptr && boost->CurrentState == BoostBase::State::Ready &&
           PopupOfferConditions::IsPlayingInStage(GameplayController(), GameplayStage::Numbo);
}

void DoubleMoneyPopupOffer::OnPopupCanBeActivated(double lifeTime) {
    if (CanShowPopup()) RequestTimeBasedPopup(lifeTime);
}
