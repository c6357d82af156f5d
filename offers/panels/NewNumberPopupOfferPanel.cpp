/*
 * Presents a number piece for the board and prices it in gold. OnInitialize narrows the base's
 * offer to the typed one, and both OfferPrice and OfferValueText read its operation and level, so
 * they have a real answer only after that. Create asks the layout for a two-part claim area.
 */
#include "offers/panels/NewNumberPopupOfferPanel.h"

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/utilities/GenericUtilities.h"
#include "offers/panels/PopupOfferPanelLayout.h"
#include "offers/popups/NewNumberPopupOffer.h"

void NewNumberPopupOfferPanel::OnInitialize() { NewNumberPopupOffer = dynamic_cast<::NewNumberPopupOffer*>(PopupOffer); }

int NewNumberPopupOfferPanel::OfferPrice() const {
    // With no typed offer there is no level to look up, so the price is the unbuyable marker
    // rather than an entry of either list.
    if (NewNumberPopupOffer == nullptr) return GenericUtilities::UnbuyablePrice;
    const GameConfigs& configs = GameConfigs::Current();
    // The operation picks the list and the level picks the entry: an Addition offer at level 3
    // asks the add list for level 3. Every operation other than Addition is priced from the
    // multiply list.
    if (NewNumberPopupOffer->OfferedOperation == MathOperationType::Addition)
        return GenericUtilities::PriceFromTable(configs.NewNumberPopupOfferAddOperationGoldPriceList,
                                                NewNumberPopupOffer->OfferedLevel,
                                                "NewNumberPopupOfferAddOperationGoldPriceList");
    return GenericUtilities::PriceFromTable(configs.NewNumberPopupOfferMultiplyOperationGoldPriceList,
                                            NewNumberPopupOffer->OfferedLevel,
                                            "NewNumberPopupOfferMultiplyOperationGoldPriceList");
}

std::optional<std::string> NewNumberPopupOfferPanel::OfferValueText() const {
    // An empty optional means there is no text to give, which differs from an empty string.
    if (NewNumberPopupOffer == nullptr) return std::nullopt;
    return GameplayController::GetOperationString(NewNumberPopupOffer->OfferedOperation,
                                                  NewNumberPopupOffer->OfferedLevel);
}

NewNumberPopupOfferPanel* NewNumberPopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style) {
    PopupOfferPanelLayout::Parts parts;
    return PopupOfferPanelLayout::Make<NewNumberPopupOfferPanel>(parent, style, "NewNumberPopupOfferPanel", "NEW NUMBER",
                                                                PopupOfferPanelLayout::Claim::TwoPart, 0.f, parts);
}
