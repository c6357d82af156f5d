#pragma once
// DoubleSpeedPopupOffer: the speed boost offered on the life-time clock (time-based offer on SpeedBoosterPopupTimeStamps),
// shown in a normal map's Numbo stage while the boost is Ready (see BoostPopupOfferBase).
#include "offers/popups/BoostPopupOfferBase.h"

class DoubleSpeedPopupOffer : public BoostPopupOfferBase {
public:
    DoubleSpeedPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);

    std::string_view Key() const override { return "DoubleSpeed"; }
    bool CanBeMissed() const override;
    std::span<const int> PopupShowTimeArray() const override;

protected:
    BoostBase* BoostOf(const BoostManager& boosts) const override;
    GameplayStage ShowStage() const override { return GameplayStage::Numbo; }
};
