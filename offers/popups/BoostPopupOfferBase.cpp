/*
 * Decides whether a boost offer may show and passes a due activation on to the time-based show.
 * OnPopupCanBeActivated asks CanShowPopup, which gets the boost through OfferedBoost and the
 * derived class's BoostOf, then checks its state and the stage.
 */
#include "offers/popups/BoostPopupOfferBase.h"

#include "core/gameplay/GameplayServices.h"
#include "economy/boosts/BoostManager.h"
#include "offers/popups/PopupOfferConditions.h"

BoostPopupOfferBase::BoostPopupOfferBase(::GameplayController* gameplayController,
                                         ::PopupOffersController* popupOffersController)
    : PopupOfferBase(gameplayController, popupOffersController) {}

// Looks the boost up again at each call; missing services or a missing manager give null, so
// BoostOf can take a reference.
BoostBase* BoostPopupOfferBase::OfferedBoost() const {
    GameplayServices* services = PopupOfferConditions::Services(GameplayController());
    const BoostManager* boosts = services != nullptr ? services->Boosts() : nullptr;
    return boosts != nullptr ? BoostOf(*boosts) : nullptr;
}

bool BoostPopupOfferBase::CanShowPopup() {
    const BoostBase* boost = OfferedBoost();
    return boost != nullptr && boost->CurrentState == BoostBase::State::Ready &&
           PopupOfferConditions::IsPlayingInStage(GameplayController(), ShowStage());
}

void BoostPopupOfferBase::OnPopupCanBeActivated(double lifeTime) {
    if (CanShowPopup()) RequestTimeBasedPopup(lifeTime);
}
