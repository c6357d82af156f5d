#pragma once
// NewWheelPopupOfferPanel: the popup of a wheel for the wheel stage (the wheel's number); its
// gold price is the entry at the offered level of NewWheelPopupOfferGoldPriceList.
#include "offers/panels/PopupOfferPanelBase.h"

class NewWheelPopupOffer;
enum class PopupDisplayStyle;

class NewWheelPopupOfferPanel : public PopupOfferPanelBase {
public:
    ::NewWheelPopupOffer* NewWheelPopupOffer = nullptr;

    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Upgrade;
    }
    void OnInitialize() override;
    void OnShown() override;
    void OnClosed(bool) override {}

    int OfferPrice() const;

    static NewWheelPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
