#pragma once
// MoneyPopupOffer: the money of a tapped money pin (event offer on
// MoneyOffersPinManager::OnRequestMoneyOfferPopup). A tap while this offer is on screen is
// ignored. Any close pays the amount into the money wallet with the source "MoneyOffer"; a
// claimed close pays it times MoneyOffersPinControllerEarnRewardedMultiplier (saturated at
// 2147483646). Without money pins the offer never asks.
#include <cstdint>

#include "offers/popups/EventPopupOfferBase.h"
#include "platform/scene/Ref.h"

class MoneyOffersPinManager;

class MoneyPopupOffer : public EventPopupOfferBase {
public:
    MoneyPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);
    ~MoneyPopupOffer() override;

    int32_t MoneyOfferValue = 0;

    std::string_view Key() const override { return "MoneyOffer"; }
    bool CanBeMissed() const override;
    bool CanShowOnTop() const override { return false; }
    void OnOfferClosed(bool isClaimed) override;

    void MoneyOffersPinManager_RequestMoneyOfferPopup(int newMoneyOfferValue);
    // The amount a close pays (never negative, at most 2147483646).
    int32_t PaymentFor(bool isClaimed) const;

private:
    Platform::Ref<MoneyOffersPinManager> _pins;
};
