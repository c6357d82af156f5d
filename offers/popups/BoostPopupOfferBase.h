#pragma once
// BoostPopupOfferBase: a boost offered on the life-time clock (a time-based offer on the kind's
// stamp table). It shows in a normal map's stage of the kind while the game is in play and the
// kind's boost is Ready; a claimed close starts the boost through the side panel of boosts, so
// the offer's own close does nothing. Without a boost manager it never shows.
#include "core/gameplay/GameplayStage.h"
#include "offers/popups/PopupOfferBase.h"

class BoostBase;
class BoostManager;

class BoostPopupOfferBase : public PopupOfferBase {
public:
    BoostPopupOfferBase(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);

    bool CanShowOnTop() const override { return false; }
    bool IsTimeBased() const override { return true; }
    // When CanShowPopup: the time-based show.
    void OnPopupCanBeActivated(double lifeTime) override;
    // The boost Ready and the game in play in the kind's stage.
    bool CanShowPopup() override;
    void OnOfferClosed(bool) override {}

    // The boost this offer sells (none without a boost manager).
    BoostBase* OfferedBoost() const;

protected:
    // The kind's boost of the manager.
    virtual BoostBase* BoostOf(const BoostManager& boosts) const = 0;
    // The stage the kind shows in.
    virtual GameplayStage ShowStage() const = 0;
};
