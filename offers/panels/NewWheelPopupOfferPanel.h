#pragma once
// NewWheelPopupOfferPanel: the popup of a wheel for the wheel stage (the wheel's number); its
// gold price is the entry at the offered level of NewWheelPopupOfferGoldPriceList.
#include "offers/panels/PricedUpgradePopupOfferPanelBase.h"

class NewWheelPopupOffer;
enum class PopupDisplayStyle;

class NewWheelPopupOfferPanel : public PricedUpgradePopupOfferPanelBase {
public:
    ::NewWheelPopupOffer* NewWheelPopupOffer = nullptr;

    void OnInitialize() override;
    int OfferPrice() const override;

    static NewWheelPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);

protected:
    std::optional<std::string> OfferValueText() const override;
};
