/*
 * Schedules one popup after a watched interstitial and settles the purchase when that popup
 * closes. The interstitial handler stores a due time, OnUpdate turns it into a request, and the
 * close starts a purchase if one is still needed. Between show and close, the purchase-started
 * event sets a flag that the close reads. The two marketing managers are held as plain pointers,
 * so each is compared with the facade's current one before it is unsubscribed from.
 */
#include "offers/popups/NoAdsPopupOffer.h"

#include "core/config/GameConfigs.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/InAppPurchase/IAPProduct.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "offers/popups/PopupOfferConditions.h"
#include "offers/popups/PopupOffersController.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"

using KaltroGames::Marketing::MarketingManager;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;
using KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager;

NoAdsPopupOffer::NoAdsPopupOffer(::GameplayController* gameplayController,
                                 ::PopupOffersController* popupOffersController)
    : EventPopupOfferBase(gameplayController, popupOffersController) {
    _requestPopupTime = -1.f;
    _ads = MarketingManager::Ads();
    if (_ads != nullptr) _ads->OnInterstitialShowCompleted.Subscribe(this, &NoAdsPopupOffer::OnInterstitialShowCompleted);
    // Called for its side effect: it subscribes to the purchase manager if there already is one.
    PurchaseManager();
}

NoAdsPopupOffer::~NoAdsPopupOffer() {
    UnsubscribeAds();
    // Only a purchase manager that still lives is touched.
    if (_purchases != nullptr && MarketingManager::InAppPurchase() == _purchases) _purchases->OnPurchaseStarted.Unsubscribe(this);
    _purchases = nullptr;
}

void NoAdsPopupOffer::UnsubscribeAds() {
    // The address comparison comes before the call, so a pointer the facade no longer returns is
    // not followed. Clearing it afterwards makes a second call, such as the destructor's, do
    // nothing.
    if (_ads != nullptr && MarketingManager::Ads() == _ads) _ads->OnInterstitialShowCompleted.Unsubscribe(this);
    _ads = nullptr;
}

InAppPurchaseManager* NoAdsPopupOffer::PurchaseManager() {
    InAppPurchaseManager* current = MarketingManager::InAppPurchase();
    // While the manager stays the same this branch is skipped, so repeated calls do not subscribe
    // twice.
    if (current != _purchases) {
        // A facade made after this offer (or none any more): listen to the one there is now.
        _purchases = current;
        if (_purchases != nullptr)
            _purchases->OnPurchaseStarted.Subscribe(this, &NoAdsPopupOffer::InAppPurchase_OnPurchaseStarted);
    }
    return _purchases;
}

bool NoAdsPopupOffer::IsNoAdsPurchaseRemainderEverShown() {
    return Platform::SettingsStore::GetInt(NoAdsPurchaseRemainderShownKey, 0) == 1;
}

void NoAdsPopupOffer::SetIsNoAdsPurchaseRemainderEverShown(bool shown) {
    Platform::SettingsStore::SetInt(NoAdsPurchaseRemainderShownKey, shown ? 1 : 0);
}

IAPProduct* NoAdsPopupOffer::NoAdsProduct() {
    const MarketingManager* facade = MarketingManager::Instance();
    return facade != nullptr ? facade->Configs().NoAdsProduct.get() : nullptr;
}

void NoAdsPopupOffer::OnInterstitialShowCompleted(bool successfulWatch) {
    const IAPProduct* product = NoAdsProduct();
    if (PopupOfferConditions::Configs().EnableNoAdsPopup && product != nullptr && !product->IsPurchased() && successfulWatch &&
        !IsNoAdsPurchaseRemainderEverShown()) {
        // With a delay of 5 and a game time of 100 the due time is 105, and the first frame at or
        // after 105 may ask.
        _requestPopupTime = Platform::Time::GameTime() + PopupOfferConditions::Configs().NoAdsPopupDisplayDelay;
        LocalPriceText = product->PriceText();
    }
    // Only the first completion of a start counts.
    UnsubscribeAds();
}

void NoAdsPopupOffer::OnUpdate() {
    // A negative time means nothing is scheduled, so it has to be tested before the comparison
    // with the clock, which it would otherwise pass at once.
    if (_requestPopupTime < 0.f || Platform::Time::GameTime() < _requestPopupTime) return;
    const ::PopupOffersController* controller = PopupOffersController();
    if (controller != nullptr && controller->IsPopupOfferActive) return; // waits for the popup on screen
    // Cleared before the request, so one schedule gives one request and later frames return at the
    // first test.
    _requestPopupTime = -1.f;
    RequestPopupShow();
}

void NoAdsPopupOffer::OnOfferIsShown() {
    // A purchase that started during an earlier show must not count for this one.
    _purchaseStartedWhileShown = false;
    PurchaseManager();
}

void NoAdsPopupOffer::InAppPurchase_OnPurchaseStarted(IAPProduct* product) {
    // Products are compared by address, and a purchase started while this offer is not active is
    // ignored, so buying something else does not suppress the claim's own purchase.
    if (IsOfferActive() && product != nullptr && product == NoAdsProduct()) _purchaseStartedWhileShown = true;
}

void NoAdsPopupOffer::OnOfferClosed(bool isClaimed) {
    if (isClaimed) {
        IAPProduct* product = NoAdsProduct();
        InAppPurchaseManager* purchases = PurchaseManager();
        // The panel's own purchase is this claim: never a second store dialog for it.
        const bool panelPurchased = _purchaseStartedWhileShown || (purchases != nullptr && purchases->IsPurchaseWaiting());
        // The ownership test also covers a purchase that has already finished by the time of the
        // close.
        if (product != nullptr && purchases != nullptr && !panelPurchased && !product->IsPurchased())
            purchases->PurchaseProduct(product, PurchasePlacement, [](bool) {});
    }
    _purchaseStartedWhileShown = false;
    SetIsNoAdsPurchaseRemainderEverShown(true);
}
