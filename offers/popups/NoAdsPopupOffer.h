#pragma once
// NoAdsPopupOffer: offers the no-ads product NoAdsPopupDisplayDelay seconds of game time after
// the first interstitial of a start that was watched through (event offer on
// AdsManager::OnInterstitialShowCompleted; only the first completion of a start counts). It
// needs the offer switched on, a no-ads product in the marketing configuration that is not
// owned, and the offer never closed before on this install ("NoAdsPurchaseRemainderShown").
// The show waits while another popup is on screen.
//
// A claimed close asks the purchase manager for the product, but only when no purchase is
// under way, the product is not owned and no purchase of it started while the popup was on
// screen: the panel closes as claimed when its own purchase of the product finishes (that
// purchase is still being reported then), so one claim never opens a second store dialog.
// Any close stores "NoAdsPurchaseRemainderShown" = 1.
#include <string>

#include "offers/popups/EventPopupOfferBase.h"

namespace KaltroGames::Marketing::Ads {
class AdsManager;
}
namespace KaltroGames::Marketing::InAppPurchase {
class IAPProduct;
class InAppPurchaseManager;
}

class NoAdsPopupOffer : public EventPopupOfferBase {
public:
    static constexpr std::string_view NoAdsPurchaseRemainderShownKey = "NoAdsPurchaseRemainderShown";
    static constexpr std::string_view PurchasePlacement = "in_game";

    NoAdsPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);
    ~NoAdsPopupOffer() override;

    // The no-ads product's price text when the show was scheduled.
    std::string LocalPriceText;

    // "NoAdsPurchaseRemainderShown" == 1.
    static bool IsNoAdsPurchaseRemainderEverShown();
    static void SetIsNoAdsPurchaseRemainderEverShown(bool shown);

    std::string_view Key() const override { return "NoAdsOffer"; }
    bool CanBeMissed() const override { return false; }
    bool CanShowOnTop() const override { return false; }
    // The scheduled show once its time has come and no popup is on screen.
    void OnUpdate() override;
    void OnOfferIsShown() override;
    void OnOfferClosed(bool isClaimed) override;

    void OnInterstitialShowCompleted(bool successfulWatch);
    void InAppPurchase_OnPurchaseStarted(KaltroGames::Marketing::InAppPurchase::IAPProduct* product);

    // The marketing configuration's no-ads product (none without a facade or product).
    static KaltroGames::Marketing::InAppPurchase::IAPProduct* NoAdsProduct();

    // Game time of the scheduled show; -1 when none.
    float RequestPopupTime() const { return _requestPopupTime; }

private:
    void UnsubscribeAds();
    // The purchase manager of the facade, subscribed to once it exists.
    KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* PurchaseManager();

    KaltroGames::Marketing::Ads::AdsManager* _ads = nullptr;
    KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* _purchases = nullptr;
    float _requestPopupTime = -1.f;
    bool _purchaseStartedWhileShown = false;
};
