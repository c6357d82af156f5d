/*
 * Shows the offered number of extra starting balls, taken from the offer that OnInitialize has
 * cast and kept.
 */
#include "offers/panels/StartCountPopupOfferPanel.h"

#include <string>

#include "offers/panels/PopupOfferPanelLayout.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "platform/ui/Text.h"

void StartCountPopupOfferPanel::OnInitialize() {
    // Null for another kind of offer; the leading :: reaches the class, whose name the field hides
    // here.
    PermanentStartCountPopupOffer = dynamic_cast<::PermanentStartCountPopupOffer*>(PopupOffer);
}

void StartCountPopupOfferPanel::OnShown() {
    // An offered count of 12 gives "+12", no offer gives "+0".
    const int count = PermanentStartCountPopupOffer != nullptr ? PermanentStartCountPopupOffer->OfferedStartCount : 0;
    if (Platform::Text* text = valueText.Get()) text->SetText("+" + std::to_string(count));
}

StartCountPopupOfferPanel* StartCountPopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style) {
    PopupOfferPanelLayout::Parts parts;
    return PopupOfferPanelLayout::Make<StartCountPopupOfferPanel>(parent, style, "StartCountPopupOfferPanel",
                                                                 "MORE BALLS", PopupOfferPanelLayout::Claim::TwoPart,
                                                                 0.f, parts);
}
