#pragma once
// IAPProductPopupOfferBase: a time-based offer bound to one product of the catalogue. Its
// window opens a show only while purchases can be made (the purchase manager initialised),
// in a normal map, in play, with the shop switched on, and while the product is initialised,
// available and not owned; otherwise every activation is refused silently. It may be missed
// (re-offered once at a later start after a close without a claim); it never shows on top.
#include <memory>

#include "marketing/InAppPurchase/IAPProduct.h"
#include "offers/popups/PopupOfferBase.h"

class IAPProductPopupOfferBase : public PopupOfferBase {
public:
    using IAPProduct = KaltroGames::Marketing::InAppPurchase::IAPProduct;

    IAPProductPopupOfferBase(std::shared_ptr<IAPProduct> iapProduct, ::GameplayController* gameplayController,
                             ::PopupOffersController* popupOffersController);

    const std::shared_ptr<IAPProduct>& BindedIAPProduct() const { return _bindedIAPProduct; }

    bool CanBeMissed() const override { return true; }
    bool CanShowOnTop() const override { return false; }
    // When CanShowPopup: the show, then the next stamp.
    void OnPopupCanBeActivated(double lifeTime) override;
    // Purchases initialised, not a bonus level, game state Gameplay, and CanBeShown.
    bool CanShowPopup() override;
    void OnOfferClosed(bool) override {}
    // The kind's own switch (true here).
    virtual bool IsEnabled() const { return true; }

    // EnableIAPShop, IsEnabled, the product initialised and available, purchases initialised,
    // and the product not owned.
    bool CanBeShown() const;

protected:
    // The purchase manager exists and is initialised.
    static bool IsPurchaseManagerInitialized();

private:
    std::shared_ptr<IAPProduct> _bindedIAPProduct;
};
