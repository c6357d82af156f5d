#pragma once
// MarketingIAPCurrencyServices: the gold wallet's marketing needs served by the marketing
// library: transactions go to MarketingManager's analytics (a warning line while no facade
// exists). The library has no purchase manager yet, so gold packs cannot be bought: there is
// no start-up status to wait for and a purchase request fails at once with an error line.
#include "core/wallet/IAPCurrencyMarketing.h"

class MarketingIAPCurrencyServices : public IAPCurrencyMarketing {
public:
    // One instance for the whole program (it holds no state).
    static MarketingIAPCurrencyServices& Shared();

    void Transaction(std::string_view type, int64_t amount, int64_t finalAmount, std::string_view source) override;
    Platform::Event<KaltroGames::Marketing::ProcessStatus, std::string>* PurchaseStatusChanged() override;
    bool IsPurchaseServiceReady() const override;
    void PurchaseProduct(const ConsumableIAPProduct& product, std::string_view placement,
                         PurchaseCompletion completion) override;
    int32_t ProductCount(const ConsumableIAPProduct& product) const override;
};
