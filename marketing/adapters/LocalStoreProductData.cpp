/*
 * Turns a catalogue product into the data a store would return for it, with the price text and the
 * decimal price both taken from one rounding to whole cents, so the two agree. Make copies the
 * fixed values once and wraps the changing answers in three callbacks, which look the product up
 * by ID in the shared books at each call. MakeReceipt builds its text from its arguments alone.
 */
#include "marketing/adapters/LocalStoreProductData.h"

#include "platform/time/Application.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace KaltroGames::Marketing::InAppPurchase {

namespace {

// Whole cents of a price; 0 for a negative, non-finite or absurd price.
long long Cents(float usdPrice) {
    // Tested before llround, whose result is unspecified for NaN, an infinity or a value out of
    // range.
    if (!std::isfinite(usdPrice) || usdPrice <= 0.f || usdPrice > 1.0e6f) return 0;
    return std::llround(static_cast<double>(usdPrice) * 100.0);
}

} // namespace

std::string LocalStoreProductData::PriceText(float usdPrice) {
    const long long cents = Cents(usdPrice);
    char text[32];
    // Cents are never negative, so the remainder stays within 0 to 99: 199 gives "$1.99" and 5
    // gives "$0.05".
    std::snprintf(text, sizeof(text), "$%lld.%02lld", cents / 100, cents % 100);
    return text;
}

double LocalStoreProductData::Price(float usdPrice) { return static_cast<double>(Cents(usdPrice)) / 100.0; }

std::string LocalStoreProductData::StoreTitle(const IAPProduct& product) {
    return product.OwnTitle() + " (" + Platform::Application::DisplayName() + ")";
}

IAPProduct::IAPPlatformData LocalStoreProductData::Make(const IAPProduct& product,
                                                        const std::shared_ptr<const LocalStoreBooks>& books) {
    // Captured by value, so the callbacks hold no reference to the product itself.
    const std::string id = product.OwnProductID();
    const std::weak_ptr<const LocalStoreBooks> link = books;
    return IAPProduct::IAPPlatformData(
        StoreTitle(product), product.Description(), PriceText(product.OriginalUSDPrice()), std::string(CurrencyCode),
        Price(product.OriginalUSDPrice()),
        [link, id] {
            const auto store = link.lock();
            return store != nullptr && store->IsAvailableToPurchase(id);
        },
        [link, id] {
            const auto store = link.lock();
            return store != nullptr ? store->TransactionID(id) : std::string();
        },
        [link, id] {
            const auto store = link.lock();
            return store != nullptr ? store->Receipt(id) : std::string();
        });
}

std::string LocalStoreProductData::MakeReceipt(std::string_view storeName, std::string_view productID,
                                               std::string_view transactionID) {
    nlohmann::ordered_json receipt = nlohmann::ordered_json::object();
    receipt["Store"] = storeName;
    receipt["ProductID"] = productID;
    receipt["TransactionID"] = transactionID;
    return receipt.dump();
}

} // namespace KaltroGames::Marketing::InAppPurchase
