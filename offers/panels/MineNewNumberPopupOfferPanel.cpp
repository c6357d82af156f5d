/*
 * Builds and fills a popup that offers one number piece for the mine. Create makes the widgets,
 * OnInitialize narrows the base's PopupOffer to the mine offer, and OnShown turns that offer's
 * operation and level into the value text, so OnInitialize has to run before the popup is shown.
 */
#include "offers/panels/MineNewNumberPopupOfferPanel.h"

#include "offers/panels/PopupOfferPanelLayout.h"
#include "offers/popups/MineNewNumberPopupOffer.h"
#include "platform/ui/Text.h"
#include "stages/mine/MineLiveEventManager.h"

void MineNewNumberPopupOfferPanel::OnInitialize() {
    // The cast gives null when the base holds no offer or one of another type; OnShown then leaves
    // the value text as it was.
    MineNewNumberPopupOffer = dynamic_cast<::MineNewNumberPopupOffer*>(PopupOffer);
}

void MineNewNumberPopupOfferPanel::OnShown() {
    if (Platform::Text* text = valueText.Get(); text != nullptr && MineNewNumberPopupOffer != nullptr)
        text->SetText(MineLiveEventManager::GetOperationString(MineNewNumberPopupOffer->OfferedOperation,
                                                               MineNewNumberPopupOffer->OfferedLevel));
}

MineNewNumberPopupOfferPanel* MineNewNumberPopupOfferPanel::Create(Platform::RectTransform& parent,
                                                                   PopupDisplayStyle style) {
    PopupOfferPanelLayout::Parts parts;
    auto* panel = PopupOfferPanelLayout::Make<MineNewNumberPopupOfferPanel>(
        parent, style, "MineNewNumberPopupOfferPanel", "NEW MINE NUMBER", PopupOfferPanelLayout::Claim::WatchOnly, 0.f,
        parts);
    if (parts.ClaimLabel != nullptr) parts.ClaimLabel->SetText("Claim FREE");
    return panel;
}
