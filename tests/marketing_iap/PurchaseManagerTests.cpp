// The purchase manager through the facade on a scripted store: refused requests, one
// purchase at a time, a result that is not the waiting request's, results with nothing
// waiting (restore or bought later), the product table by own identifier, the change pump,
// and the facade's analytics lines and no-ads check.
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/InAppPurchase/NonConsumableIAPProduct.h"
#include "marketing/Utilities/SDKLog.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "tests/marketing/MarketingTestSupport.h"
#include "tests/marketing_iap/ScriptedStore.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <vector>

using namespace KaltroGames::Marketing;
using namespace KaltroGames::Marketing::InAppPurchase;

namespace {

// Holds the products, a view of the store and the results recorded from the manager. Store does
// not own anything: ownership passes to the manager in Start, which also points it at the newest
// store, so it must not be used before Start.
class PurchaseManagerTest : public MarketingTest {
protected:
    std::shared_ptr<NonConsumableIAPProduct> NoAds = std::make_shared<NonConsumableIAPProduct>();
    std::shared_ptr<ConsumableIAPProduct> Gold = std::make_shared<ConsumableIAPProduct>();
    std::shared_ptr<ConsumableIAPProduct> Gems = std::make_shared<ConsumableIAPProduct>();
    std::shared_ptr<IAPBundle> Bundle = std::make_shared<IAPBundle>();
    std::shared_ptr<IAPBundle> Fallback = std::make_shared<IAPBundle>();
    ScriptedStore *Store = nullptr;

    void SetUp() override {
        MarketingTest::SetUp();
        // Set before any start, since store titles are cut with this name when the store data is
        // built.
        Platform::Application::SetDisplayName(ScriptedStore::AppName);
        MakeProducts();
    }
    // Products outlive a facade (they are the configuration's), so a fresh start needs new ones.
    void MakeProducts() {
        NoAds = std::make_shared<NonConsumableIAPProduct>();
        Gold = std::make_shared<ConsumableIAPProduct>();
        Gems = std::make_shared<ConsumableIAPProduct>();
        Bundle = std::make_shared<IAPBundle>();
        Fallback = std::make_shared<IAPBundle>();
        NoAds->SetProductID("noads");
        NoAds->SetTitle("No Ads");
        Gold->SetProductID("gold");
        Gold->SetTitle("Gold");
        Gems->SetProductID("gems");
        Bundle->SetProductID("bundle");
        // The bundle holds noads and gold, and its fallback holds gold alone. That is exactly what
        // remains once noads is owned, so the tests can trigger the switch by saving NoAds.
        Bundle->SetSubProducts({NoAds, Gold});
        Fallback->SetProductID("bundle.rest");
        Fallback->SetSubProducts({Gold});
        Bundle->SetFallbackBundles({Fallback});
    }

    // A facade on the recording analytics platform and the scripted store.
    InAppPurchaseManager &Start(std::unique_ptr<ScriptedStore> store = std::make_unique<ScriptedStore>()) {
        MarketingConfigs configs;
        configs.RemoteConfigFilePath = (TempFolder() / "no-remote-values.json").string();
        // EventNames and LastEvent read this same file back, so the path must stay equal in all
        // three places.
        configs.AnalyticsRecordFilePath = (TempFolder() / "analytics.jsonl").string();
        configs.MarketingManagerLogLevel = 4;
        configs.NoAdsProduct = NoAds;
        configs.IAPProducts = {Gold, Gems};
        configs.IAPBundles = {Bundle, Fallback};
        // The local configuration dies when Start returns, so the facade is built on the fixture's
        // copy.
        _configs = configs;
        _facade = std::make_unique<MarketingManager>(_configs);
        // The raw pointer is taken before the move; afterwards store is empty.
        Store = store.get();
        // The scripted store has to be in place before Initialize, which starts the purchase
        // manager with whatever platform it has.
        MarketingManager::InAppPurchase()->SetPlatformForTests(std::move(store));
        MarketingManager::Initialize();
        return *MarketingManager::InAppPurchase();
    }

    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        std::ifstream file(TempFolder() / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) {
            // With exceptions turned off, a line that does not parse gives a discarded value. That
            // is not an object, so the line is skipped.
            const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (entry.is_object() && entry.contains("name")) names.push_back(entry["name"].get<std::string>());
        }
        return names;
    }
    nlohmann::json LastEvent(const std::string &name) {
        // Stays null when no event has that name, so a comparison on its fields fails instead of
        // throwing. With several matches the last one wins, as each overwrites the one before.
        nlohmann::json found;
        std::ifstream file(TempFolder() / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) {
            const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (entry.is_object() && entry.value("name", "") == name) found = entry;
        }
        return found;
    }

    struct Finished {
        std::string ID;
        bool Restore;
        bool Success;
    };
    // Call it after Start and before the results of interest, because earlier ones are not
    // recorded. A result without a product is stored with an empty identifier.
    void Record(InAppPurchaseManager &manager) {
        manager.OnPurchaseFinished.Subscribe(
            this, [this](IAPProduct *product, bool restore, bool success, std::string) {
                _finished.push_back({product != nullptr ? product->OwnProductID() : "", restore, success});
            });
    }
    std::vector<Finished> _finished;
};

} // namespace

TEST_F(PurchaseManagerTest, StartsAfterTheStoreWithEveryProductDataAndAnnouncesEachOnce) {
    InAppPurchaseManager &manager = Start();
    ASSERT_TRUE(manager.IsInitialized());
    // Gold, gems, the two bundles and the no-ads product make five.
    EXPECT_EQ(manager.ProductIDTable().size(), 5u);
    EXPECT_EQ(Gold->PriceText(), "$1.99");
    EXPECT_EQ(NoAds->PlatformData()->LocalizedTitle, "No Ads");
    int updates = 0;
    Gold->OnUpdate.Subscribe(&updates, [&](IAPProduct *) { ++updates; });
    // The first frame delivers the pending announcement and clears the mark, so the second adds
    // nothing.
    RunFrames(1);
    RunFrames(1);
    EXPECT_EQ(updates, 1);
}

TEST_F(PurchaseManagerTest, RequestsAreRefusedWithFalseAtOnce) {
    struct Case {
        const char *Name;
        bool Ready;
        const char *Product;
        const char *NotSellable;
        const char *WithoutData;
    };
    // In the last two columns an empty string means that the store treats all products normally.
    const Case cases[] = {
        {"store not ready", false, "gold", "", ""},
        {"no product", true, nullptr, "", ""},
        {"no store data", true, "gold", "", "gold"},
        {"the store cannot sell it", true, "gold", "gold", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The old facade goes before the instance pointer is cleared and another is started. New
        // products are needed as well: gold would otherwise keep the store data from the row
        // before, and the "no store data" row would test nothing.
        _facade.reset();
        MarketingConfigs::Instance = nullptr;
        MakeProducts();
        auto store = std::make_unique<ScriptedStore>();
        store->ReadyAtOnce = c.Ready;
        // Tests the first character, so the empty string adds no entry to the set.
        if (*c.NotSellable) store->NotSellable.insert(c.NotSellable);
        if (*c.WithoutData) store->WithoutData.insert(c.WithoutData);
        InAppPurchaseManager &manager = Start(std::move(store));
        std::vector<bool> answers;
        IAPProduct *product = c.Product != nullptr ? manager.GetProduct(c.Product) : nullptr;
        // Starts after the manager is up, so start-up lines do not count. A refusal is an ordinary
        // answer and logs no error.
        Platform::LogCapture capture;
        manager.PurchaseProduct(product, "shop", [&](bool ok) { answers.push_back(ok); });
        // The vector is compared as a whole, which shows that the callback ran exactly once and
        // before PurchaseProduct returned.
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_FALSE(manager.IsPurchaseWaiting());
        EXPECT_TRUE(Store->Requests.empty());
        EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 0);
    }
}

TEST_F(PurchaseManagerTest, ASecondRequestWhileOneWaitsIsRefusedAndTheFirstCompletesOnce) {
    InAppPurchaseManager &manager = Start();
    Record(manager);
    std::vector<std::string> answers;
    manager.PurchaseProduct(Gold.get(), "shop",
                            [&](bool ok) { answers.push_back(std::string("gold:") + (ok ? "1" : "0")); });
    ASSERT_TRUE(manager.IsPurchaseWaiting());
    manager.PurchaseProduct(Gems.get(), "shop",
                            [&](bool ok) { answers.push_back(std::string("gems:") + (ok ? "1" : "0")); });
    // Gems is answered within its own call, while gold has no answer until the store reports.
    EXPECT_EQ(answers, std::vector<std::string>{"gems:0"});
    // The refused request never reached the store.
    EXPECT_EQ(Store->Requests, std::vector<std::string>{"gold"});
    EXPECT_EQ(Store->Sources, std::vector<std::string>{"shop"});

    Store->PurchaseResult("gold", true);
    EXPECT_EQ(answers, (std::vector<std::string>{"gems:0", "gold:1"}));
    EXPECT_FALSE(manager.IsPurchaseWaiting());
    ASSERT_EQ(_finished.size(), 1u);
    EXPECT_FALSE(_finished[0].Restore);
    // The local flag is saved for a consumable too.
    EXPECT_EQ(Platform::SettingsStore::GetInt("IAPPurchase_gold", 0), 1);
    EXPECT_EQ(EventNames().back(), "iap_item_purchased");
    // The revenue is sent as the price text the store gave, not as a number.
    EXPECT_EQ(LastEvent("iap_item_purchased")["params"]["strings"]["revenue"], "$1.99");
}

TEST_F(PurchaseManagerTest, AResultForAnotherIdentifierLeavesTheWaitingRequestAlone) {
    InAppPurchaseManager &manager = Start();
    Record(manager);
    std::vector<bool> answers;
    manager.PurchaseProduct(Gold.get(), "shop", [&](bool ok) { answers.push_back(ok); });

    // A restore of the no-ads product, then an answer for an identifier nobody sells.
    Platform::LogCapture capture;
    // The identifier differs from the waiting "gold", so the result is handled on its own as a
    // restore and the callback for gold is not touched.
    Store->PurchaseResult("noads", true);
    // An identifier without a product gives an error line, but neither a finished event nor an
    // analytics line; the counts below stay at one result and two events in all.
    Store->PurchaseResult("nobody", true);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(manager.IsPurchaseWaiting());
    // The store must also still be waiting, or the later answer for gold could not be matched on
    // its side.
    EXPECT_TRUE(Store->IsPurchaseWaiting());
    EXPECT_TRUE(
        capture.Contains("Could not match ID for resulted purchase with product : nobody", Platform::LogLevel::Error));
    ASSERT_EQ(_finished.size(), 1u);
    EXPECT_EQ(_finished[0].ID, "noads");
    EXPECT_TRUE(_finished[0].Restore);

    // The real answer still completes the request and grants it as bought.
    Store->PurchaseResult("gold", true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_EQ(_finished.size(), 2u);
    EXPECT_FALSE(_finished[1].Restore);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"iap_purchase_restored", "iap_item_purchased"}));
}

TEST_F(PurchaseManagerTest, AResultWithNothingWaitingIsARestoreUnlessTheStoreSaysItWasBought) {
    InAppPurchaseManager &manager = Start();
    Record(manager);
    Store->PurchaseResult("noads", true);                             // the store does not say: a restore
    Store->PurchaseResult("gold", /*isFromRestore*/ false, true, ""); // a pending one approved later
    Store->PurchaseResult("gems", false, false, "");                  // declined later, empty error
    // All three results are announced although no request was made, and the third reports a
    // failure.
    ASSERT_EQ(_finished.size(), 3u);
    EXPECT_TRUE(_finished[0].Restore);
    EXPECT_FALSE(_finished[1].Restore);
    EXPECT_FALSE(_finished[2].Success);
    EXPECT_FALSE(manager.IsPurchaseWaiting());
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"iap_purchase_restored", "iap_item_purchased", "iap_payment_failed"}));
    EXPECT_EQ(LastEvent("iap_payment_failed")["params"]["strings"]["product_id"], "gems");
    EXPECT_TRUE(Gold->LocalIsPurchasedData());
    EXPECT_FALSE(Gems->LocalIsPurchasedData());
}

TEST_F(PurchaseManagerTest, AFailedAnswerLogsADashForAnEmptyError) {
    InAppPurchaseManager &manager = Start();
    // Set after Start, because the configuration passed there carries a log level of its own.
    Utilities::SDKLog::SetLogLevel(Utilities::LogLevel::Debug);
    Platform::LogCapture capture;
    // An optional tells an answer of false from no answer at all.
    std::optional<bool> answer;
    manager.PurchaseProduct(Gold.get(), "in_game", [&](bool ok) { answer = ok; });
    Store->PurchaseResult("gold", false);
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(capture.Contains("Purchase failed for product gold with error : -"));
    EXPECT_FALSE(Gold->LocalIsPurchasedData());
    EXPECT_EQ(LastEvent("iap_payment_failed")["params"]["strings"]["product_id"], "gold");
}

TEST_F(PurchaseManagerTest, ABoughtProductAnnouncesAtOnceAndTheOthersAtThePump) {
    InAppPurchaseManager &manager = Start();
    RunFrames(1); // the start-up announcements
    int gold = 0, gems = 0;
    Gold->OnUpdate.Subscribe(&gold, [&](IAPProduct *) { ++gold; });
    Gems->OnUpdate.Subscribe(&gems, [&](IAPProduct *) { ++gems; });
    // Begins at -1 so that a callback that never ran is not mistaken for one that ran before the
    // announcement, which would leave 0.
    int goldAtCompletion = -1;
    manager.PurchaseProduct(Gold.get(), "shop", [&](bool) { goldAtCompletion = gold; });
    Store->PurchaseResult("gold", true);
    // Listeners of the bought product have heard of the purchase by the time the caller's callback
    // runs, so the callback can rely on what they updated.
    EXPECT_EQ(goldAtCompletion, 1);
    EXPECT_EQ(gems, 0);
    RunFrames(1);
    // Gold stays at 1 because its own announcement cleared the mark. Gems was not bought, but a
    // purchase marks the other products as well, and they announce at the next frame.
    EXPECT_EQ(gold, 1);
    EXPECT_EQ(gems, 1);
}

TEST_F(PurchaseManagerTest, ARequestInsideTheFinishedHandlerIsRefused) {
    InAppPurchaseManager &manager = Start();
    std::optional<bool> inner;
    manager.OnPurchaseFinished.Subscribe(this, [&](IAPProduct *, bool, bool, std::string) {
        // The guard asks once only, even if the handler were to run again.
        if (!inner) manager.PurchaseProduct(Gems.get(), "shop", [&](bool ok) { inner = ok; });
    });
    manager.PurchaseProduct(Gold.get(), "shop", nullptr);
    Store->PurchaseResult("gold", true);
    // The result for gold has arrived, but its request still counts as waiting while the finished
    // handlers run. It is released by the time PurchaseResult returns.
    EXPECT_EQ(inner, false);
    EXPECT_FALSE(manager.IsPurchaseWaiting());
}

TEST_F(PurchaseManagerTest, TheTableKeepsABundleUnderItsOwnIdentifierWhileAFallbackIsActive) {
    InAppPurchaseManager &manager = Start();
    NoAds->SaveAsPurchased();
    // Marks the bundle so that the next frame picks its active bundle again, now that noads is
    // owned.
    Bundle->MarkAsDirty();
    RunFrames(1);
    ASSERT_EQ(Bundle->ActiveBundle(), Fallback.get());
    EXPECT_EQ(Bundle->ProductID(), "bundle.rest");
    // The table goes by OwnProductID. By ProductID, the bundle and its fallback would both claim
    // "bundle.rest" and "bundle" would find nothing.
    EXPECT_EQ(manager.GetProduct("bundle"), Bundle.get());
    EXPECT_EQ(manager.GetProduct("bundle.rest"), Fallback.get());

    // Buying the bundle now sells the fallback: its answer completes the request.
    std::optional<bool> answer;
    manager.PurchaseProduct(Bundle.get(), "shop", [&](bool ok) { answer = ok; });
    EXPECT_EQ(Store->Requests, std::vector<std::string>{"bundle.rest"});
    // The result must be matched by the identifier that was requested, "bundle.rest", not by the
    // bundle's own "bundle"; otherwise the request would wait for ever.
    Store->PurchaseResult("bundle.rest", true);
    EXPECT_EQ(answer, true);
    EXPECT_TRUE(Fallback->LocalIsPurchasedData());
}

TEST_F(PurchaseManagerTest, OwningTheNoAdsProductBlocksForcedAdsAtStartAndAfterAPurchase) {
    // Saved before Start, so the block seen next comes from the check at start-up and not from a
    // purchase.
    NoAds->SetLocalIsPurchasedData(true);
    Start();
    EXPECT_TRUE(MarketingManager::Ads()->IsForcedAdsBlocked());

    _facade.reset();
    MarketingConfigs::Instance = nullptr;
    // The same products are used again here, but their ownership lives in the settings, so
    // clearing those is enough to make noads unowned.
    Platform::SettingsStore::DeleteAll();
    InAppPurchaseManager &manager = Start();
    EXPECT_FALSE(MarketingManager::Ads()->IsForcedAdsBlocked());
    manager.PurchaseProduct(NoAds.get(), "shop", nullptr);
    // Asking to buy does not block ads yet; the successful result does.
    EXPECT_FALSE(MarketingManager::Ads()->IsForcedAdsBlocked());
    Store->PurchaseResult("noads", true);
    EXPECT_TRUE(MarketingManager::Ads()->IsForcedAdsBlocked());
}

TEST_F(PurchaseManagerTest, AFailingStoreSendsTheInitializeFailure) {
    auto store = std::make_unique<ScriptedStore>();
    // Must be set before Start, since the store is initialized in there.
    store->Fails = true;
    InAppPurchaseManager &manager = Start(std::move(store));
    EXPECT_EQ(manager.InitializeStatus(), ProcessStatus::Failed);
    EXPECT_EQ(LastEvent("iap_initialize_failed")["params"]["strings"]["failure_reason"], "store unavailable");
    std::optional<bool> answer;
    manager.PurchaseProduct(Gold.get(), "shop", [&](bool ok) { answer = ok; });
    // After a failed start a request is refused at once, just as while the store is not ready, so
    // the caller is not left waiting.
    EXPECT_EQ(answer, false);
}
