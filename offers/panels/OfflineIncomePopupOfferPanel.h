#pragma once
// OfflineIncomePopupOfferPanel: the money earned while away, with a bar of the time away
// ("1.5h / 720.0h"); watching pays it times OfflineIncomeEarnRewardedMultiplier, the gold part
// (price from OfflineIncomeGoldPriceList) pays the same, the decline button the plain amount.
#include <string>
#include <string_view>

#include "offers/panels/PopupOfferPanelBase.h"

class OfflineIncomePopupOffer;
enum class PopupDisplayStyle;

class OfflineIncomePopupOfferPanel : public PopupOfferPanelBase {
public:
    Platform::Ref<Platform::Image> innerFillImage;
    Platform::Ref<Platform::Text> hoursPassedText;
    Platform::Ref<Platform::Text> claimOfferText;
    Platform::Ref<Platform::Text> noThanksButtonText;
    Platform::Ref<Platform::RectTransform> sliderFrame;
    // The card that gets shorter by the bar's height when the bar is off.
    Platform::Ref<Platform::RectTransform> panelRect;
    ::OfflineIncomePopupOffer* OfflineIncomePopupOffer = nullptr;

    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Income;
    }
    void OnInitialize() override;
    void OnShown() override;
    void OnClosed(bool) override {}

    void ShowHowManyHoursPlayerIsAway();
    std::string_view GetCurrencyType() const;
    // "{hours:F1}h / {maxMinutes / 60:F1}h".
    static std::string HoursText(float hoursAway, int maxMinutes);

    static OfflineIncomePopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);
};
