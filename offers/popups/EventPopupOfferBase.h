#pragma once
// EventPopupOfferBase: an offer asked for by its own event handler rather than the life-time
// clock, so it has no stamp table; the handler checks everything before it asks, so a request
// may always be shown unless the kind says otherwise.
#include "offers/popups/PopupOfferBase.h"

class EventPopupOfferBase : public PopupOfferBase {
public:
    EventPopupOfferBase(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);

    bool IsTimeBased() const override { return false; }
    std::span<const int> PopupShowTimeArray() const override { return {}; }
    bool CanShowPopup() override { return true; }
};
