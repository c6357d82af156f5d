/*
 * Passes both controllers on to PopupOfferBase; an event-driven offer adds no state here.
 */
#include "offers/popups/EventPopupOfferBase.h"

EventPopupOfferBase::EventPopupOfferBase(::GameplayController* gameplayController,
                                         ::PopupOffersController* popupOffersController)
    : PopupOfferBase(gameplayController, popupOffersController) {}
