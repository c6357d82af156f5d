#pragma once
// A store platform for the purchase tests: ready at once (or failing), store data for every
// product (the title with the app's name, "$1.99", "USD"), a per-product availability switch
// and owned set, and the requests it was asked; the test answers them through PurchaseResult.
#include "marketing/InAppPurchase/InAppPurchasePlatformBase.h"

#include <set>
#include <string>
#include <vector>

class ScriptedStore : public KaltroGames::Marketing::InAppPurchase::InAppPurchasePlatformBase {
public:
    static constexpr const char *AppName = "Number Drop";

    bool Fails = false;
    bool ReadyAtOnce = true;
    std::set<std::string> NotSellable;
    std::set<std::string> WithoutData;
    std::set<std::string> OwnedInStore;
    std::vector<std::string> Requests;
    std::vector<std::string> Sources;

    void BecomeReady() { InitializeCompleted(!Fails, Fails ? "store unavailable" : ""); }

protected:
    void OnInitialize() override {
        if (ReadyAtOnce) BecomeReady();
    }
    void OnInitializeProductData(KaltroGames::Marketing::InAppPurchase::IAPProduct &product) override;
    void OnPurchaseProduct(KaltroGames::Marketing::InAppPurchase::IAPProduct &product,
                           const std::string &source) override {
        Requests.push_back(product.ProductID());
        Sources.push_back(source);
    }
};
