/*
 * Opens a mine socket through one of three payments and reports each tap on it. Gold and mine
 * money settle inside the call, so the socket is Acquired before it returns; an advertisement
 * settles later, in a callback. The manager drives the opposite direction by making a socket
 * forget its state before setting it up again.
 */
#include "stages/mine/MineSlotController.h"

#include "core/constants/TransactionSources.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "playfield/sockets/SlotController.h"
#include "playfield/sockets/SlotServices.h"

MineSlotController* MineSlotController::AddTo(Platform::SceneObject& place, const Platform::SceneObject* bumperTemplate) {
    auto* slot = place.AddComponent<MineSlotController>();
    // The component has to exist by now, because the dressing works on the slot as well as on its
    // place.
    SlotController::DressSocket(place, *slot, bumperTemplate);
    return slot;
}

void MineSlotController::ForgetSlotState() {
    _slotState = SlotState::None;
    IsInitialized = false;
}

bool MineSlotController::PurchaseRequested() {
    namespace Ads = KaltroGames::Marketing::Ads;
    SlotServices* services = SlotServices::Instance;
    bool bought = false;
    if (IsBuyableWithRewarded) {
        Ads::AdsManager* ads = KaltroGames::Marketing::MarketingManager::Ads();
        if (ads != nullptr) {
            // The advertisement may end after the socket is gone, so the callback keeps a Ref and
            // looks it up again instead of using this.
            Platform::Ref<MineSlotController> self(this);
            ads->ShowRewarded(Ads::RewardedAdCategory::Upgrade, Ads::RewardedAdSource::SpecialLevel, PurchaseOrigin,
                              [self](bool rewardEarned) {
                                  if (!rewardEarned) return;
                                  if (MineSlotController* slot = self.Get())
                                      slot->ChangeSlotState(SlotState::Acquired, false);
                              });
        } else {
            Platform::Log::Error("MineSlotController: no advertisement service; the socket stays closed");
        }
    } else if (IsBuyableWithGold) {
        if (IAPWallet != nullptr && IAPWallet->TryPurchase(BuyPrice, TransactionSources::MineSlotPurchase)) {
            ChangeSlotState(SlotState::Acquired, false);
            bought = true;
        } else if (services != nullptr) {
            // Reached both when the gold wallet refuses the price and when there is no gold
            // wallet.
            services->RequestShopClick();
        }
    } else if (Wallet != nullptr && Wallet->TryPurchase(BuyPrice, TransactionSources::MineSlotPurchase)) {
        ChangeSlotState(SlotState::Acquired, false);
        bought = true;
    }
    // Reported after the payment attempt; for an advertisement this does not wait for the reward.
    if (services != nullptr) services->ButtonTapped(PurchaseOrigin);
    return bought;
}
