#pragma once
// AutoTapPopupOfferPanel: the popup of the auto tap boost (AutoTapPopupOffer).
#include "offers/panels/BoostPopupOfferPanelBase.h"

class AutoTapPopupOfferPanel : public BoostPopupOfferPanelBase {
public:
    float DurationSeconds() const override;

    static AutoTapPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
