/*
 * Sells the no-ads product from a popup and closes it with the result of the purchase.
 * OnInitialize hooks the purchase manager's finished event and sets up the product button; a
 * result arrives through that event or through the completion callback of
 * HandleClaimOfferButtonFunction. Both end in ClosePopup, with success as the claimed flag.
 * OnDestroy takes the event hook away again.
 */
#include "offers/panels/NoAdsPopupOfferPanel.h"

#include <memory>

#include "economy/shoppanel/IAPProductButton.h"
#include "marketing/InAppPurchase/IAPProduct.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingManager.h"
#include "offers/panels/PopupOfferPanelLayout.h"
#include "offers/popups/NoAdsPopupOffer.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace IAP = KaltroGames::Marketing::InAppPurchase;
using KaltroGames::Marketing::MarketingManager;

IAP::IAPProduct* NoAdsPopupOfferPanel::NoAdsProduct() { return ::NoAdsPopupOffer::NoAdsProduct(); }

void NoAdsPopupOfferPanel::OnInitialize() {
    NoAdsPopupOffer = dynamic_cast<::NoAdsPopupOffer*>(PopupOffer);
    // A stored manager marks the subscription as made, so a repeated OnInitialize does not
    // subscribe twice. If no manager existed yet, a later call tries again.
    if (_purchases == nullptr) {
        _purchases = MarketingManager::InAppPurchase();
        if (_purchases != nullptr)
            _purchases->OnPurchaseFinished.Subscribe(
                this, [this](IAP::IAPProduct* product, bool isFromRestore, bool success, const std::string& error) {
                    InAppPurchase_OnPurchaseFinished(product, isFromRestore, success, error);
                });
    }
    if (IAPProductButton* button = purchaseButton.Get(); button != nullptr && !button->IsInitialized())
        button->Initialize(NoAdsProduct());
}

void NoAdsPopupOfferPanel::OnShown() {
    // Without a typed offer the price label is cleared, so no earlier price stays on it.
    if (Platform::Text* text = claimText.Get())
        text->SetText(NoAdsPopupOffer != nullptr ? NoAdsPopupOffer->LocalPriceText : std::string());
}

void NoAdsPopupOfferPanel::HandleClaimOfferButtonFunction(bool) {
    IAP::IAPProduct* product = NoAdsProduct();
    if (_purchases == nullptr || product == nullptr) {
        Platform::Log::Error("NoAdsPopupOfferPanel: no purchase manager or no-ads product; the popup is closed declined");
        ClosePopup(false, false);
        return;
    }
    // The purchase can finish after the panel is gone. The weak token is tested first because
    // IsDestroyed reads the panel itself and may be called only while the panel still exists.
    std::weak_ptr<void> life = LifeToken();
    _purchases->PurchaseProduct(product, PurchasePlacement, [this, life](bool success) {
        if (life.expired() || IsDestroyed()) return;
        ClosePopup(success, false);
    });
}

void NoAdsPopupOfferPanel::InAppPurchase_OnPurchaseFinished(IAP::IAPProduct* product, bool, bool success,
                                                            const std::string&) {
    // The event also reports other products, and it can fire while the popup is hidden. The null
    // test is needed since NoAdsProduct may be null too, and two nulls would compare equal.
    if (!IsShown || product == nullptr || product != NoAdsProduct()) return;
    // A failed purchase is a decline: the offer's close then asks for nothing.
    ClosePopup(success, false);
}

void NoAdsPopupOfferPanel::OnDestroy() {
    // The subscribed lambda holds a raw pointer to this panel, so it has to be removed before the
    // panel goes away.
    if (_purchases != nullptr) _purchases->OnPurchaseFinished.Unsubscribe(this);
    _purchases = nullptr;
    PopupOfferPanelBase::OnDestroy();
}

NoAdsPopupOfferPanel* NoAdsPopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style) {
    PopupOfferPanelLayout::Parts parts;
    auto* panel = PopupOfferPanelLayout::Make<NoAdsPopupOfferPanel>(parent, style, "NoAdsPopupOfferPanel", "NO ADS",
                                                                    PopupOfferPanelLayout::Claim::None, 0.f, parts);
    if (parts.ValueText != nullptr) parts.ValueText->SetText("Remove ads for good");
    Platform::Text* price = nullptr;
    // The layout was asked for no claim button of its own, so the purchase button goes into the
    // claim area. MakePurchaseButton hands back its price label through the pointer, and OnShown
    // writes to it.
    panel->purchaseButton = PopupOfferPanelLayout::MakePurchaseButton(*parts.ClaimArea, &price);
    panel->claimText = price;
    return panel;
}
