#pragma once
// GoldShopPopupOffer: the gold shop offered whenever the gold wallet refuses a purchase (event
// offer on PlayerWallet::OnPurchaseFailedWithInsufficientFunds of the gold wallet), from any
// screen, a popup's own gold claim included. It shows on top of any popup on screen; its
// panel sells gold, so its close does nothing. Without a gold wallet it never asks.
#include <memory>

#include "offers/popups/EventPopupOfferBase.h"

class PlayerWallet;

class GoldShopPopupOffer : public EventPopupOfferBase {
public:
    GoldShopPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);
    ~GoldShopPopupOffer() override;

    std::string_view Key() const override { return "GoldShop"; }
    bool CanBeMissed() const override { return false; }
    bool CanShowOnTop() const override { return true; }
    void OnOfferClosed(bool) override {}

    void PlayerIAPCurrencyWallet_OnPurchaseFailedWithInsufficientFunds();

private:
    PlayerWallet* _wallet = nullptr;
    // The lifetime of the wallet's owner (the gameplay services' component), when known.
    std::weak_ptr<void> _walletLife;
    bool _walletLifeKnown = false;
};
