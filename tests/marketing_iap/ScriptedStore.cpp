/*
 * Gives a product scripted store data whose availability and receipt are looked up at each call.
 */
#include "tests/marketing_iap/ScriptedStore.h"

using KaltroGames::Marketing::InAppPurchase::IAPProduct;

void ScriptedStore::OnInitializeProductData(IAPProduct &product) {
    const std::string id = product.OwnProductID();
    if (WithoutData.count(id) != 0) return;
    // Two queries capture this, so the store must outlive their use.
    product.Initialize(IAPProduct::IAPPlatformData(
        product.OwnTitle() + " (" + AppName + ")", "from the store", "$1.99", "USD", 1.99,
        [this, id] { return NotSellable.count(id) == 0; }, [id] { return "tx-" + id; },
        [this, id] { return OwnedInStore.count(id) != 0 ? std::string("proof-") + id : std::string(); }));
}
