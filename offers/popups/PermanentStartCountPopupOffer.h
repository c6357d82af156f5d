#pragma once
// PermanentStartCountPopupOffer: the offer that adds to every ball's start number for good.
// Its panel is not part of the game yet, so nothing is ever won: the total stays what the
// store holds under "PermanentStartCount_TotalClaimedCount" times the offer value, 0 for
// every player so far.
#include "offers/popups/PopupOfferBase.h"

class PermanentStartCountPopupOffer : public PopupOfferBase {
public:
    std::string_view Key() const override { return "PermanentStartCount"; }
    bool CanBeMissed() const override;

    // The start count won permanently from this offer (never negative, saturated).
    int TotalPermanentStartCountEarned() const;
    int TotalClaimedCount() const;
};
