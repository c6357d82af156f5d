#include "offers/popups/AutoTapPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayServices.h"
#include "economy/boosts/BoostManager.h"
#include "offers/popups/PopupOfferConditions.h"

AutoTapPopupOffer::AutoTapPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController)
    : PopupOfferBase(gameplayController, popupOffersController) {}

bool AutoTapPopupOffer::CanBeMissed() const { return PopupOfferConditions::Configs().AutoTapPopupOfferCanBeMissed; }

std::span<const int> AutoTapPopupOffer::PopupShowTimeArray() const { return PopupOfferConditions::Configs().AutoTapPopupTimeStamps; }

BoostBase* AutoTapPopupOffer::OfferedBoost() const {
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    BoostManager* boosts = services != nullptr ? services->Boosts() : nullptr;
    return boosts != nullptr ? boosts->AutoTapBoost() : nullptr;
}

bool AutoTapPopupOffer::CanShowPopup() {
    const BoostBase* boost = OfferedBoost();
    return boost != nullptr && boost->CurrentState == BoostBase::State::Ready &&
           PopupOfferConditions::IsPlayingInStage(GameplayController(), GameplayStage::Wheel);
}

void AutoTapPopupOffer::OnPopupCanBeActivated(double lifeTime) {
    if (CanShowPopup()) RequestTimeBasedPopup(lifeTime);
}
