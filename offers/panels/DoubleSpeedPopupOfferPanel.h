#pragma once
// DoubleSpeedPopupOfferPanel: the popup of the speed boost (DoubleSpeedPopupOffer).
#include "offers/panels/BoostPopupOfferPanelBase.h"

class DoubleSpeedPopupOfferPanel : public BoostPopupOfferPanelBase {
public:
    float DurationSeconds() const override;

    static DoubleSpeedPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
