#pragma once
// BoostPopupOfferPanelBase: the popup of a timed boost (auto tap, money, speed, special bumper):
// the boost's duration as its value, a gold price set by the main panel from the boost's current
// price, and a claim that starts the boost through the side panel of boosts once the popup
// closes claimed. A boost that left Ready while its popup was on screen (a gift box started it)
// takes no gold and shows no advertisement: the claim closes the popup declined.
#include <string>

#include "offers/panels/PopupOfferPanelBase.h"

class BoostBase;
enum class PopupDisplayStyle;

class BoostPopupOfferPanelBase : public PopupOfferPanelBase {
public:
    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Booster;
    }
    void OnInitialize() override {}
    void OnShown() override;
    void OnClosed(bool) override {}
    // The offered boost is Ready.
    bool CanClaimNow() const override;

    // The boost of the panel's offer (none without one or without a boost manager).
    BoostBase* OfferedBoost() const;
    // The seconds shown: the configured duration plus the kind's vault perk (0 until acquired).
    virtual float DurationSeconds() const = 0;
    // What follows the duration (" secs").
    virtual std::string_view DurationSuffix() const { return " secs"; }
    // A float's default decimal text: 45 as "45", 52.5 as "52.5".
    static std::string DurationText(float seconds);

};
