#pragma once
// DoubleMoneyPopupOfferPanel: the popup of the money boost (DoubleMoneyPopupOffer).
#include "offers/panels/BoostPopupOfferPanelBase.h"

class DoubleMoneyPopupOfferPanel : public BoostPopupOfferPanelBase {
public:
    float DurationSeconds() const override;

    static DoubleMoneyPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
