#pragma once
// MarketingIAPCurrencyServices: the gold wallet's marketing needs served by the marketing
// library: transactions go to MarketingManager's analytics (a warning line while no facade
// exists), and gold packs are bought through the facade's purchase manager, whose start-up
// status the wallet waits for. While there is no facade (or no purchase manager) there is
// nothing to wait for and a purchase request fails at once with an error line.
#include "core/wallet/IAPCurrencyMarketing.h"

class MarketingIAPCurrencyServices : public IAPCurrencyMarketing {
public:
    // One instance for the whole program (it holds no state: it asks the facade each time).
    static MarketingIAPCurrencyServices& Shared();

    void Transaction(std::string_view type, int64_t amount, int64_t finalAmount, std::string_view source) override;
    // The purchase manager's OnInitializeStatusChanged; nullptr without a facade.
    Platform::Event<KaltroGames::Marketing::ProcessStatus, std::string>* PurchaseStatusChanged() override;
    // The purchase manager is Done.
    bool IsPurchaseServiceReady() const override;
    // InAppPurchaseManager::PurchaseProduct; without a purchase manager: false at once and an
    // error line.
    void PurchaseProduct(const ConsumableIAPProduct& product, std::string_view placement,
                         PurchaseCompletion completion) override;
    // ConsumableIAPProduct::Count.
    int32_t ProductCount(const ConsumableIAPProduct& product) const override;
};
