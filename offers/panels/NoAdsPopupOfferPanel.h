#pragma once
// NoAdsPopupOfferPanel: the no-ads product, sold through its product button only (no gold part,
// no advertisement). Its purchase finishing while the popup is shown closes it: claimed when it
// succeeded, declined when it failed (the offer is never shown again either way).
#include <string>

#include "offers/panels/PopupOfferPanelBase.h"

class IAPProductButton;
class NoAdsPopupOffer;
enum class PopupDisplayStyle;
namespace KaltroGames::Marketing::InAppPurchase {
class IAPProduct;
class InAppPurchaseManager;
} // namespace KaltroGames::Marketing::InAppPurchase

class NoAdsPopupOfferPanel : public PopupOfferPanelBase {
public:
    static constexpr std::string_view PurchasePlacement = "in_game";

    Platform::Ref<Platform::Text> claimText;
    Platform::Ref<IAPProductButton> purchaseButton;
    ::NoAdsPopupOffer* NoAdsPopupOffer = nullptr;

    KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const override {
        return KaltroGames::Marketing::Ads::RewardedAdCategory::Other;
    }
    void OnInitialize() override;
    void OnShown() override;
    void OnClosed(bool) override {}
    // Asks for the product with "in_game"; its completion closes the popup (claimed on success).
    void HandleClaimOfferButtonFunction(bool isRewarded) override;

    static KaltroGames::Marketing::InAppPurchase::IAPProduct* NoAdsProduct();
    void InAppPurchase_OnPurchaseFinished(KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool isFromRestore,
                                          bool success, const std::string& errorMessage);

    static NoAdsPopupOfferPanel* Create(Platform::RectTransform& parent, PopupDisplayStyle style);

    void OnDestroy() override;

private:
    KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* _purchases = nullptr;
};
