#pragma once
// MoneyPopupOfferPanel: the money of a tapped money pin. Watching pays the amount times
// MoneyOffersPinControllerEarnRewardedMultiplier ("Claim x2"); the decline button pays the
// plain amount ("Get Only $300"). Watched only: no gold part.
#include <string>

#include "offers/panels/PopupOfferPanelBase.h"

class MoneyPopupOffer;
enum class PopupDisplayStyle;

class MoneyPopupOfferPanel : public PopupOfferPanelBase {
public:
    Platform::Ref<Platform::Text> claimOfferText;
    Platform::Ref<Platform::Text> noThanksButtonText;
    ::MoneyPopupOffer* MoneyPopupOffer = nullptr;

    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Income;
    }
    void OnInitialize() override;
    void OnShown() override;
    void OnClosed(bool) override {}

    // "Claim x{multiplier}".
    static std::string ClaimText(int multiplier);

    static MoneyPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
