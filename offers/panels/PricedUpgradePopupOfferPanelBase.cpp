/*
 * Refreshes the popup on each show from the kind's overrides: price first, then value text.
 */
#include "offers/panels/PricedUpgradePopupOfferPanelBase.h"

#include "platform/ui/Text.h"

void PricedUpgradePopupOfferPanelBase::OnShown() {
    UpdatePrice(OfferPrice());
    if (Platform::Text* text = valueText.Get(); text != nullptr)
        if (std::optional<std::string> value = OfferValueText()) text->SetText(*value);
}
