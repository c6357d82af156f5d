#pragma once
// DoubleMoneyPopupOffer: the money boost offered on the life-time clock (time-based offer on MoneyBoosterPopupTimeStamps). It shows in a normal
// map's Numbo stage while the game is in play and the boost is Ready; a claimed close starts
// the boost through the side panel of boosts, so the offer's own close does nothing. Without a
// boost manager it never shows.
#include "offers/popups/PopupOfferBase.h"

class BoostBase;

class DoubleMoneyPopupOffer : public PopupOfferBase {
public:
    DoubleMoneyPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);

    std::string_view Key() const override { return "DoubleMoney"; }
    bool CanBeMissed() const override;
    bool CanShowOnTop() const override { return false; }
    bool IsTimeBased() const override { return true; }
    std::span<const int> PopupShowTimeArray() const override;
    void OnUnload() override {}
    void OnLevelChangeReset() override {}
    void OnUpdate() override {}
    void OnPopupCanBeActivated(double lifeTime) override;
    bool CanShowPopup() override;
    void OnOfferIsShown() override {}
    void OnOfferClosed(bool) override {}

    // The boost this offer sells (none without a boost manager).
    BoostBase* OfferedBoost() const;
};
