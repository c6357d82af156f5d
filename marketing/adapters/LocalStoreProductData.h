#pragma once
// LocalStoreProductData: the store data the local stores (the purchase simulator and the
// Dummy test store) give a catalogue product, made from the asset as a real store would
// answer: the title with " (" + the application's display name + ")" after it (the store
// names the app; the catalogue cuts it off again), the description, the price text of the
// USD price ("$1.99"), "USD" and the price as a decimal, and the three store queries.
// The queries ask a shared books object through a weak link, so a product that outlives its
// store (a scene reload) gets "not purchasable", no transaction and no proof of purchase.
#include "marketing/InAppPurchase/IAPProduct.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace KaltroGames::Marketing::InAppPurchase {

class LocalStoreBooks {
public:
    virtual ~LocalStoreBooks() = default;
    virtual bool IsAvailableToPurchase(const std::string& productID) const = 0;
    // The product's last transaction (empty when none).
    virtual std::string TransactionID(const std::string& productID) const = 0;
    // The proof of purchase of an owned product (empty when not owned).
    virtual std::string Receipt(const std::string& productID) const = 0;
};

class LocalStoreProductData {
public:
    static constexpr std::string_view CurrencyCode = "USD";

    // "$" and the price with two decimals ("$1.99", "$0.00" for a negative or odd price).
    static std::string PriceText(float usdPrice);
    // The price to the cent (0 for a negative or odd price).
    static double Price(float usdPrice);
    // The store's title of a product: its own title, " (", the display name, ")".
    static std::string StoreTitle(const IAPProduct& product);
    // The product's store data answering through books.
    static IAPProduct::IAPPlatformData Make(const IAPProduct& product, const std::shared_ptr<const LocalStoreBooks>& books);
    // A proof-of-purchase text for a transaction.
    static std::string MakeReceipt(std::string_view storeName, std::string_view productID,
                                   std::string_view transactionID);
};

} // namespace KaltroGames::Marketing::InAppPurchase
