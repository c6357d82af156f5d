/*
 * Gates a product offer in two layers and asks for its popup when both allow it. CanBeShown judges
 * the shop and the product, CanShowPopup adds the state of the game, and OnPopupCanBeActivated
 * acts on the result.
 */
#include "offers/popups/IAPProductPopupOfferBase.h"

#include <utility>

#include "core/config/GameConfigs.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingManager.h"
#include "offers/popups/PopupOfferConditions.h"

IAPProductPopupOfferBase::IAPProductPopupOfferBase(std::shared_ptr<IAPProduct> iapProduct,
                                                   ::GameplayController* gameplayController,
                                                   ::PopupOffersController* popupOffersController)
    : PopupOfferBase(gameplayController, popupOffersController), _bindedIAPProduct(std::move(iapProduct)) {}

bool IAPProductPopupOfferBase::IsPurchaseManagerInitialized() {
    const auto* purchases = KaltroGames::Marketing::MarketingManager::InAppPurchase();
    return purchases != nullptr && purchases->IsInitialized();
}

bool IAPProductPopupOfferBase::CanShowPopup() {
    return IsPurchaseManagerInitialized() && !PopupOfferConditions::IsBonusLevel(GameplayController()) &&
           PopupOfferConditions::IsGameStateGameplay() && CanBeShown();
}

// Does not look at the map or the game state, so a true result alone does not mean the popup may
// open now. The null test comes before the product's own calls, since the pointer may be empty.
bool IAPProductPopupOfferBase::CanBeShown() const {
    const IAPProduct* product = _bindedIAPProduct.get();
    return PopupOfferConditions::Configs().EnableIAPShop && IsEnabled() && product != nullptr && product->IsInitialized() &&
           product->IsAvailable() && IsPurchaseManagerInitialized() && !product->IsPurchased();
}

// A refused activation returns before UpdateNextShowTime, so the refusal itself does not move the
// offer on to its next stamp.
void IAPProductPopupOfferBase::OnPopupCanBeActivated(double lifeTime) {
    if (!CanShowPopup()) return;
    RequestPopupShow();
    UpdateNextShowTime(lifeTime);
}
