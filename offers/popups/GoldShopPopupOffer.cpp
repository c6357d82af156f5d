#include "offers/popups/GoldShopPopupOffer.h"

#include "core/gameplay/GameplayServices.h"
#include "core/wallet/PlayerWallet.h"
#include "offers/popups/PopupOfferConditions.h"
#include "platform/scene/Component.h"

GoldShopPopupOffer::GoldShopPopupOffer(::GameplayController* gameplayController,
                                       ::PopupOffersController* popupOffersController)
    : EventPopupOfferBase(gameplayController, popupOffersController) {
    GameplayServices* services = PopupOfferConditions::Services(gameplayController);
    _wallet = services != nullptr ? services->GoldCurrencyWallet() : nullptr;
    if (_wallet == nullptr) return; // no gold wallet: the offer never asks
    // The wallet lives as long as the services that own it; in the scene they are a component.
    if (auto* owner = dynamic_cast<Platform::Component*>(services)) {
        _walletLife = owner->LifeToken();
        _walletLifeKnown = true;
    }
    _wallet->OnPurchaseFailedWithInsufficientFunds.Subscribe(
        this, &GoldShopPopupOffer::PlayerIAPCurrencyWallet_OnPurchaseFailedWithInsufficientFunds);
}

GoldShopPopupOffer::~GoldShopPopupOffer() {
    if (_wallet != nullptr && (!_walletLifeKnown || !_walletLife.expired()))
        _wallet->OnPurchaseFailedWithInsufficientFunds.Unsubscribe(this);
}

void GoldShopPopupOffer::PlayerIAPCurrencyWallet_OnPurchaseFailedWithInsufficientFunds() { RequestPopupShow(); }
