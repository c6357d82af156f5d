/*
 * Presents a wheel offer and its gold price. OnInitialize stores the typed offer, and OfferPrice
 * and OfferValueText both work from its level; until that pointer is set they answer with the
 * unbuyable price and with no text.
 */
#include "offers/panels/NewWheelPopupOfferPanel.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"
#include "offers/panels/PopupOfferPanelLayout.h"
#include "offers/popups/NewWheelPopupOffer.h"
#include "stages/wheel/WheelSystemManager.h"

void NewWheelPopupOfferPanel::OnInitialize() { NewWheelPopupOffer = dynamic_cast<::NewWheelPopupOffer*>(PopupOffer); }

int NewWheelPopupOfferPanel::OfferPrice() const {
    if (NewWheelPopupOffer == nullptr) return GenericUtilities::UnbuyablePrice;
    // The price is looked up by the offered level, not by the number printed on the wheel.
    return GenericUtilities::PriceFromTable(GameConfigs::Current().NewWheelPopupOfferGoldPriceList,
                                            NewWheelPopupOffer->OfferedLevel, "NewWheelPopupOfferGoldPriceList");
}

std::optional<std::string> NewWheelPopupOfferPanel::OfferValueText() const {
    if (NewWheelPopupOffer == nullptr) return std::nullopt;
    // Players see the wheel's number, which WheelSystemManager derives from the level; showing
    // OfferedLevel itself would print the wrong value whenever the two differ.
    return std::to_string(
        Kaltro::Tallix::WheelSystem::WheelSystemManager::GetWheelNumberFromLevel(NewWheelPopupOffer->OfferedLevel));
}

NewWheelPopupOfferPanel* NewWheelPopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style) {
    PopupOfferPanelLayout::Parts parts;
    return PopupOfferPanelLayout::Make<NewWheelPopupOfferPanel>(parent, style, "NewWheelPopupOfferPanel", "NEW WHEEL",
                                                               PopupOfferPanelLayout::Claim::TwoPart, 0.f, parts);
}
