#pragma once
// SpecialBumperPopupOfferPanel: the popup of the special bumper boost (SpecialBumperPopupOffer).
#include "offers/panels/BoostPopupOfferPanelBase.h"

class SpecialBumperPopupOfferPanel : public BoostPopupOfferPanelBase {
public:
    float DurationSeconds() const override;
    // No blank before "secs" and no vault perk.
    std::string_view DurationSuffix() const override { return "secs"; }
    static SpecialBumperPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
