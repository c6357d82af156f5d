#pragma once
// NewNumberPopupOfferPanel: the popup of a number piece for the board ("+16"); its gold price is
// the entry at the offered level of the add or multiply price list (continued past its end).
#include "offers/panels/PopupOfferPanelBase.h"

class NewNumberPopupOffer;
enum class PopupDisplayStyle;

class NewNumberPopupOfferPanel : public PopupOfferPanelBase {
public:
    ::NewNumberPopupOffer* NewNumberPopupOffer = nullptr;

    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Upgrade;
    }
    void OnInitialize() override;
    void OnShown() override;
    void OnClosed(bool) override {}

    // The gold price of the offered piece under the current configuration.
    int OfferPrice() const;

    static NewNumberPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
