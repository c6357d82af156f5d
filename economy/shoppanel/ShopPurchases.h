#pragma once
// ShopPurchases: the shop screens' way to the marketing library's purchase manager (none while
// no facade or manager exists).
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

} // namespace ShopPurchases
