// The gold wallet with the marketing library: gold packs bought through the purchase
// service, and gold transactions reaching the analytics platforms of the real facade.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/wallet/IAPCurrencyManager.h"
#include "core/wallet/MarketingIAPCurrencyServices.h"
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/core_wallet/WalletTestFixture.h"

using KaltroGames::Marketing::ProcessStatus;
using KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// A purchase service that answers when the test says so.
class PurchaseDouble : public IAPCurrencyMarketing {
public:
    // Keeps the completion callback after PurchaseProduct has returned, so a test can answer
    // later, as a real store does, or after the manager is gone.
    struct Request {
        std::string ProductId;
        std::string Placement;
        PurchaseCompletion Completion;
    };
    std::vector<Request> Requests;
    std::vector<std::string> Sources;
    Platform::Event<ProcessStatus, std::string> StatusChanged;
    int32_t Count = 0;

    void Transaction(std::string_view, int64_t, int64_t, std::string_view source) override {
        Sources.emplace_back(source);
    }
    Platform::Event<ProcessStatus, std::string>* PurchaseStatusChanged() override { return &StatusChanged; }
    // Not ready at any time, so a manager on this double is initialised only when the test raises
    // Done.
    bool IsPurchaseServiceReady() const override { return false; }
    void PurchaseProduct(const ConsumableIAPProduct& product, std::string_view placement,
                         PurchaseCompletion completion) override {
        // The id and the placement are copied while the callback is moved in, which makes the
        // request the owner of whatever the callback captured.
        Requests.push_back({product.ProductID(), std::string(placement), std::move(completion)});
    }
    int32_t ProductCount(const ConsumableIAPProduct&) const override { return Count; }
};

class MarketingIAPCurrencyTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        _product.SetProductID("gold_pack_small");
    }
    ConsumableIAPProduct _product;
};

TEST_F(MarketingIAPCurrencyTest, GoldPacksAreBoughtOnceThePurchaseServiceIsReady) {
    PurchaseDouble marketing;
    marketing.Count = 500;
    IAPCurrencyManager manager(GameCamera(), &marketing);
    PlayerWallet& gold = manager.PlayerIAPCurrencyWallet();

    // A request before initialisation is dropped, not queued: after Done, the single request below
    // comes from the second call.
    manager.ProcessBuyIAPCurrencyRequest(_product);
    EXPECT_TRUE(marketing.Requests.empty()); // not initialised yet

    marketing.StatusChanged.Raise(ProcessStatus::Done, "");
    manager.ProcessBuyIAPCurrencyRequest(_product);
    ASSERT_EQ(marketing.Requests.size(), 1u);
    EXPECT_EQ(marketing.Requests[0].ProductId, "gold_pack_small");
    EXPECT_EQ(marketing.Requests[0].Placement, "offerwall");
    EXPECT_EQ(gold.CurrencyAmount(), 25); // nothing until the store answers
    // The gold is credited inside the callback and by the product count: 25 + 500 = 525. It takes
    // the normal wallet path, so it is reported with its own source.
    marketing.Requests[0].Completion(true);
    EXPECT_EQ(gold.CurrencyAmount(), 525);
    EXPECT_EQ(marketing.Sources, std::vector<std::string>{"IAP_Item_Buy"});

    manager.ProcessBuyIAPCurrencyRequest(_product);
    // A refused purchase leaves the balance alone. The request before it has already been answered
    // and must not pay again.
    marketing.Requests[1].Completion(false);
    EXPECT_EQ(gold.CurrencyAmount(), 525);
}

TEST_F(MarketingIAPCurrencyTest, AnAnswerAfterTheManagerIsGoneChangesNothing) {
    PurchaseDouble marketing;
    marketing.Count = 500;
    {
        // The manager ends with this block while its purchase is still open, so the callback
        // outlives the object it would credit.
        IAPCurrencyManager manager(GameCamera(), &marketing);
        marketing.StatusChanged.Raise(ProcessStatus::Done, "");
        manager.ProcessBuyIAPCurrencyRequest(_product);
    }
    ASSERT_EQ(marketing.Requests.size(), 1u);
    marketing.Requests[0].Completion(true);
    // Checking for the key is stricter than checking a balance. The starting amount is not stored
    // by itself, so any late credit would leave a key behind.
    EXPECT_FALSE(Platform::SettingsStore::HasKey("PlayerIAPCurrencyAmountKey"));
    EXPECT_TRUE(marketing.Sources.empty());
}

TEST_F(MarketingIAPCurrencyTest, WithoutAFacadeReportsAreWarningsAndPurchasesFail) {
    // The test depends on no facade being alive. One left over from elsewhere would take the
    // transaction, and no warning would be logged.
    ASSERT_EQ(KaltroGames::Marketing::MarketingManager::Instance(), nullptr);
    LogCapture log;
    IAPCurrencyManager manager(GameCamera(), &MarketingIAPCurrencyServices::Shared());
    manager.PlayerIAPCurrencyWallet().AddCurrency(3, "Grinder");
    // The line carries the balance after the change, 25 + 3 = 28.
    EXPECT_TRUE(log.Contains(
        "Transaction not reported, no marketing services (Type:gold_ore, Amount:3, FinalAmount:28, Source:Grinder)",
        LogLevel::Warning));
    EXPECT_FALSE(manager.IsInitialized());
    // success starts as true so that only a callback with false can turn it. Both flags are read
    // straight after the call, so without a facade the answer has to come before PurchaseProduct
    // returns.
    bool answered = false, success = true;
    MarketingIAPCurrencyServices::Shared().PurchaseProduct(_product, "offerwall", [&](bool ok) {
        answered = true;
        success = ok;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(success);
    // The unreported transaction is only a warning and does not count here.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(MarketingIAPCurrencyTest, GoldTransactionsReachTheAnalyticsPlatforms) {
    using KaltroGames::Marketing::MarketingConfigs;
    using KaltroGames::Marketing::MarketingManager;
    MarketingConfigs asset;
    // With the dummies off and a record path set, the transactions end up in a file that the test
    // can read back.
    asset.UseDummyPlatforms = false;
    asset.AnalyticsRecordFilePath = (_dir / "analytics.jsonl").string();
    {
        // The facade is built and initialised before the manager and, as locals are destroyed in
        // reverse order, is still alive when the manager goes.
        MarketingManager facade(asset, false);
        MarketingManager::Initialize();
        ASSERT_NE(MarketingManager::Analytics(), nullptr);
        IAPCurrencyManager manager(GameCamera(), &MarketingIAPCurrencyServices::Shared());
        PlayerWallet& gold = manager.PlayerIAPCurrencyWallet();
        gold.AddCurrency(75, "FinishSuccessPanel");
        EXPECT_TRUE(gold.TryPurchase(60, "Vault_NewUnlock"));
    }
    // The file is read only after the block has closed, so lines written as late as the facade's
    // destruction are included.
    std::ifstream file(_dir / "analytics.jsonl");
    std::stringstream text;
    text << file.rdbuf();
    const std::string lines = text.str();
    EXPECT_NE(lines.find("\"type\":\"gold_ore\""), std::string::npos) << lines;
    // Amount, total and source are searched as one piece, which ties them to the same transaction:
    // 25 + 75 = 100 here, and 100 - 60 = 40 for the purchase below.
    EXPECT_NE(lines.find("\"amount\":75,\"finalAmount\":100,\"source\":\"FinishSuccessPanel\""), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("\"amount\":-60,\"finalAmount\":40,\"source\":\"Vault_NewUnlock\""), std::string::npos)
        << lines;
}

} // namespace
