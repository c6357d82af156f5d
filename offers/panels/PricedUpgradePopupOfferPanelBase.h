#pragma once
// PricedUpgradePopupOfferPanelBase: the popup of a new piece bought with gold (a board number, a
// wheel): an upgrade advertisement category, nothing to do on close, and on show the gold price
// the kind works out and the offered value as the value text (left as it is without an offer).
#include <optional>
#include <string>

#include "offers/panels/PopupOfferPanelBase.h"

class PricedUpgradePopupOfferPanelBase : public PopupOfferPanelBase {
public:
    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Upgrade;
    }
    void OnShown() override;
    void OnClosed(bool) override {}

    // The gold price of the offered piece under the current configuration.
    virtual int OfferPrice() const = 0;

protected:
    // The value text of the offered piece; none without an offer.
    virtual std::optional<std::string> OfferValueText() const = 0;
};
