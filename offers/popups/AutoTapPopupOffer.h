#pragma once
// AutoTapPopupOffer: the auto-tap boost offered on the life-time clock (time-based offer on AutoTapPopupTimeStamps),
// shown in a normal map's Wheel stage while the boost is Ready (see BoostPopupOfferBase).
#include "offers/popups/BoostPopupOfferBase.h"

class AutoTapPopupOffer : public BoostPopupOfferBase {
public:
    AutoTapPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);

    std::string_view Key() const override { return "AutoTap"; }
    bool CanBeMissed() const override;
    std::span<const int> PopupShowTimeArray() const override;

protected:
    BoostBase* BoostOf(const BoostManager& boosts) const override;
    GameplayStage ShowStage() const override { return GameplayStage::Wheel; }
};
