#pragma once
// MoneyPopupOffer: the money of a tapped money pin (event offer on
// MoneyOffersPinManager::OnRequestMoneyOfferPopup). A tap while this offer is on screen is
// ignored. Any close pays the amount into the money wallet with the source "MoneyOffer"; a
// claimed close pays it times MoneyOffersPinControllerEarnRewardedMultiplier (saturated at
// 2147483646). Without money pins the offer never asks.
#include <cstdint>

#include "offers/popups/PopupOfferBase.h"
#include "platform/scene/Ref.h"

class MoneyOffersPinManager;

class MoneyPopupOffer : public PopupOfferBase {
public:
    MoneyPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);
    ~MoneyPopupOffer() override;

    int32_t MoneyOfferValue = 0;

    std::string_view Key() const override { return "MoneyOffer"; }
    bool CanBeMissed() const override;
    bool CanShowOnTop() const override { return false; }
    bool IsTimeBased() const override { return false; }
    std::span<const int> PopupShowTimeArray() const override { return {}; }
    void OnUnload() override {}
    void OnLevelChangeReset() override {}
    void OnUpdate() override {}
    bool CanShowPopup() override { return true; }
    void OnOfferIsShown() override {}
    void OnOfferClosed(bool isClaimed) override;

    void MoneyOffersPinManager_RequestMoneyOfferPopup(int newMoneyOfferValue);
    // The amount a close pays (never negative, at most 2147483646).
    int32_t PaymentFor(bool isClaimed) const;

private:
    Platform::Ref<MoneyOffersPinManager> _pins;
};
