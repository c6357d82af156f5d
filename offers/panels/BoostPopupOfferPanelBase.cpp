/*
 * Ties a popup to the boost behind its offer: the duration is written when the popup is shown,
 * while readiness is read from the boost at each claim check.
 */
#include "offers/panels/BoostPopupOfferPanelBase.h"

#include <charconv>

#include "economy/boosts/BoostBase.h"
#include "offers/popups/BoostPopupOfferBase.h"
#include "platform/ui/Text.h"

std::string BoostPopupOfferPanelBase::DurationText(float seconds) {
    char buffer[32];
    // Writes the shortest text that reads back as the same float, without a terminator, hence the
    // string built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

BoostBase* BoostPopupOfferPanelBase::OfferedBoost() const {
    const auto* offer = dynamic_cast<const BoostPopupOfferBase*>(PopupOffer);
    return offer != nullptr ? offer->OfferedBoost() : nullptr;
}

bool BoostPopupOfferPanelBase::CanClaimNow() const {
    const BoostBase* boost = OfferedBoost();
    return boost != nullptr && boost->CurrentState == BoostBase::State::Ready;
}

void BoostPopupOfferPanelBase::OnShown() {
    if (Platform::Text* text = valueText.Get()) text->SetText(DurationText(DurationSeconds()) + std::string(DurationSuffix()));
}
