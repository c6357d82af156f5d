#pragma once
// SpecialBumperPopupOffer: the special-bumper boost offered on the life-time clock (time-based
// offer on SpecialBumperPopupTimeStamps), shown in a normal map's Numbo stage while the boost is
// Ready (see BoostPopupOfferBase) and the map has an acquired, empty socket a bumper may be
// attached to (also when the map has no socket manager).
#include "offers/popups/BoostPopupOfferBase.h"

class SpecialBumperPopupOffer : public BoostPopupOfferBase {
public:
    SpecialBumperPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);

    std::string_view Key() const override { return "SpecialBumper"; }
    bool CanBeMissed() const override;
    std::span<const int> PopupShowTimeArray() const override;
    bool CanShowPopup() override;

    // An acquired, empty, attachable socket on the current map (true without a socket manager).
    bool HasAttachableEmptySocket() const;

protected:
    BoostBase* BoostOf(const BoostManager& boosts) const override;
    GameplayStage ShowStage() const override { return GameplayStage::Numbo; }
};
