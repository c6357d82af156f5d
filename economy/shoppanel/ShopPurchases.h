#pragma once
// ShopPurchases: the shop screens' way to the marketing library's purchase manager (none while
// no facade or manager exists), and the buy buttons' subscription to its start-up and purchases.
#include <string>

#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingManager.h"

namespace ShopPurchases {

inline KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* Manager() {
    return KaltroGames::Marketing::MarketingManager::InAppPurchase();
}

// The manager the object subscribed to, when it is still the live one (a subscription to a
// manager that has gone is not touched).
inline KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager*
LiveManager(KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* subscribed) {
    return subscribed != nullptr && subscribed == Manager() ? subscribed : nullptr;
}

// Subscribes a buy button to the manager's start-up (its InAppPurchase_OnInitializeStatusDone on
// Done, at once when the manager is ready already) and finished purchases (its
// InAppPurchase_OnPurchaseFinished). Returns the manager subscribed to (none without one).
template <typename Owner>
KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* SubscribeStatusAndPurchases(Owner* owner) {
    auto* manager = Manager();
    if (manager == nullptr) return nullptr;
    manager->OnInitializeStatusChanged.Subscribe(owner, [owner](KaltroGames::Marketing::ProcessStatus status, std::string) {
        if (status == KaltroGames::Marketing::ProcessStatus::Done) owner->InAppPurchase_OnInitializeStatusDone();
    });
    manager->OnPurchaseFinished.Subscribe(
        owner, [owner](KaltroGames::Marketing::InAppPurchase::IAPProduct* product, bool restore, bool success,
                       std::string error) { owner->InAppPurchase_OnPurchaseFinished(product, restore, success, error); });
    if (manager->IsInitialized()) owner->InAppPurchase_OnInitializeStatusDone();
    return manager;
}

// Drops what SubscribeStatusAndPurchases subscribed (when that manager is still the live one)
// and forgets the manager.
inline void UnsubscribeStatusAndPurchases(KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager*& subscribed,
                                          const void* owner) {
    if (auto* manager = LiveManager(subscribed)) {
        manager->OnInitializeStatusChanged.Unsubscribe(owner);
        manager->OnPurchaseFinished.Unsubscribe(owner);
    }
    subscribed = nullptr;
}

} // namespace ShopPurchases
