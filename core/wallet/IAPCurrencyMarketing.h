#pragma once
// IAPCurrencyMarketing: what the gold wallet needs of the marketing library: the currency
// transaction report of analytics, the purchase service's start-up status and a purchase of
// a consumable product. The game hands the real services over; tests hand a double.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "marketing/ProcessStatus.h"
#include "platform/events/Event.h"

namespace KaltroGames::Marketing::InAppPurchase {
class ConsumableIAPProduct;
} // namespace KaltroGames::Marketing::InAppPurchase

class IAPCurrencyMarketing {
public:
    using ConsumableIAPProduct = KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct;
    using PurchaseCompletion = std::function<void(bool success)>;

    virtual ~IAPCurrencyMarketing() = default;

    // AnalyticsManager::Transaction(type, amount, final amount, source).
    virtual void Transaction(std::string_view type, int64_t amount, int64_t finalAmount, std::string_view source) = 0;

    // The purchase service's start-up status change event; nullptr when there is no service.
    virtual Platform::Event<KaltroGames::Marketing::ProcessStatus, std::string>* PurchaseStatusChanged() = 0;
    // Whether the purchase service has already finished starting (status Done).
    virtual bool IsPurchaseServiceReady() const = 0;
    // InAppPurchaseManager::PurchaseProduct(product, placement, completion); the completion runs once.
    virtual void PurchaseProduct(const ConsumableIAPProduct& product, std::string_view placement,
                                 PurchaseCompletion completion) = 0;
    // How much gold the product grants (ConsumableIAPProduct::Count).
    virtual int32_t ProductCount(const ConsumableIAPProduct& product) const = 0;
};
