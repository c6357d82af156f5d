#pragma once
// NewNumberPopupOfferPanel: the popup of a number piece for the board ("+16"); its gold price is
// the entry at the offered level of the add or multiply price list (continued past its end).
#include "offers/panels/PricedUpgradePopupOfferPanelBase.h"

class NewNumberPopupOffer;
enum class PopupDisplayStyle;

class NewNumberPopupOfferPanel : public PricedUpgradePopupOfferPanelBase {
public:
    ::NewNumberPopupOffer* NewNumberPopupOffer = nullptr;

    void OnInitialize() override;
    int OfferPrice() const override;

    static NewNumberPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);

protected:
    std::optional<std::string> OfferValueText() const override;
};
