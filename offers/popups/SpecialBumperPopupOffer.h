#pragma once
// SpecialBumperPopupOffer: the special-bumper boost offered on the life-time clock (time-based offer on SpecialBumperPopupTimeStamps). It shows in a normal
// map's Numbo stage while the game is in play, the boost is Ready and the map has an acquired,
// empty socket a bumper may be attached to (also when the map has no socket manager); a claimed close starts
// the boost through the side panel of boosts, so the offer's own close does nothing. Without a
// boost manager it never shows.
#include "offers/popups/PopupOfferBase.h"

class BoostBase;

class SpecialBumperPopupOffer : public PopupOfferBase {
public:
    SpecialBumperPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);

    std::string_view Key() const override { return "SpecialBumper"; }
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
    // An acquired, empty, attachable socket on the current map (true without a socket manager).
    bool HasAttachableEmptySocket() const;
};
