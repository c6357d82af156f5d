/*
 * Adapts the marketing library to the wallet's interface by looking the managers up anew on each
 * call, so no manager pointer is held here and one that appears later is picked up. When the
 * lookup gives null, each call has its own fallback: a warning, a null event, false, or a failed
 * completion. ProductCount needs no manager, as it asks the product alone.
 */
#include "core/wallet/MarketingIAPCurrencyServices.h"

#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/numbers/TextFormat.h"

using KaltroGames::Marketing::MarketingManager;

MarketingIAPCurrencyServices& MarketingIAPCurrencyServices::Shared() {
    static MarketingIAPCurrencyServices services;
    return services;
}

void MarketingIAPCurrencyServices::Transaction(std::string_view type, int64_t amount, int64_t finalAmount,
                                               std::string_view source) {
    if (auto* analytics = MarketingManager::Analytics()) {
        analytics->Transaction(type, amount, finalAmount, source);
        return;
    }
    Platform::Log::Warning(Platform::TextFormat::Format(
        "Transaction not reported, no marketing services (Type:{0}, Amount:{1}, FinalAmount:{2}, Source:{3})", type,
        amount, finalAmount, source));
}

Platform::Event<KaltroGames::Marketing::ProcessStatus, std::string>*
MarketingIAPCurrencyServices::PurchaseStatusChanged() {
    auto* purchases = MarketingManager::InAppPurchase();
    // The pointer leads into the purchase manager itself, so it must not be used after that
    // manager is gone.
    return purchases != nullptr ? &purchases->OnInitializeStatusChanged : nullptr;
}

// False covers both a manager that is still starting and none at all; PurchaseStatusChanged tells
// the two apart.
bool MarketingIAPCurrencyServices::IsPurchaseServiceReady() const {
    const auto* purchases = MarketingManager::InAppPurchase();
    return purchases != nullptr && purchases->IsInitialized();
}

void MarketingIAPCurrencyServices::PurchaseProduct(const ConsumableIAPProduct& product, std::string_view placement,
                                                   PurchaseCompletion completion) {
    auto* purchases = MarketingManager::InAppPurchase();
    if (purchases == nullptr) {
        Platform::Log::Error(Platform::TextFormat::Format("Purchase of {0} ({1}) refused: no purchase service.",
                                                          product.ProductID(), placement));
        // This runs before PurchaseProduct returns, so the caller must be ready for the answer
        // during its own call. The test is needed because calling an empty std::function throws.
        if (completion) completion(false);
        return;
    }
    purchases->PurchaseProduct(&product, placement, std::move(completion));
}

int32_t MarketingIAPCurrencyServices::ProductCount(const ConsumableIAPProduct& product) const {
    return product.Count();
}
