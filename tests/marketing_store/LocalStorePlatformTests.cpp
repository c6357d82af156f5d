// The purchase simulator and the Dummy test store under the real facade and purchase manager:
// start-up, store data, the sheet tapped through the pointer, configured answers, the record
// file with restores, purchases waiting for approval, and the gold wallet buying gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/wallet/IAPCurrencyManager.h"
#include "core/wallet/MarketingIAPCurrencyServices.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/adapters/LocalStoreProductData.h"
#include "marketing/dummy/DummyInAppPurchasePlatform.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/marketing_store/LocalStoreTestFixture.h"

using namespace KaltroGames::Marketing;
using namespace KaltroGames::Marketing::InAppPurchase;

namespace {

// A file that cannot be opened gives an empty string, so the searches in the tests then fail as
// ordinary expectations.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(LocalStoreTest, TheScanPicksTheSimulatorAndTheDummyStandsInWhenAsked) {
    // The scan is asked before any start, so its answer does not depend on a running facade. No
    // match becomes an empty string and fails the comparison.
    EXPECT_EQ(MarketingConfigs::GetSingleMarketingPlatformTypeFor<InAppPurchasePlatformBase>().value_or(""),
              "LocalStoreInAppPurchasePlatform");
    WriteSettings(R"({"InitializeDelay": 0})");
    Start();
    ASSERT_NE(Store(), nullptr);
    EXPECT_FALSE(Store()->IsDummy());

    Start(true);
    // Goes through the manager because Store() casts to the simulator's type, while this run is
    // expected to hold the Dummy store.
    ASSERT_NE(Purchases()->InAppPurchasePlatform(), nullptr);
    EXPECT_TRUE(Purchases()->InAppPurchasePlatform()->IsDummy());
    EXPECT_NE(dynamic_cast<DummyInAppPurchasePlatform*>(Purchases()->InAppPurchasePlatform()), nullptr);
}

TEST_F(LocalStoreTest, TheStoreIsReadyAfterItsDelayOrFails) {
    struct Case {
        const char* Settings;
        double ReadyAfter; // seconds of real time
        ProcessStatus Status;
    };
    // The third row leaves the delay out and so checks the default. The failing row shows that an
    // error is reported after the delay too, not at once.
    const Case cases[] = {
        {R"({"InitializeDelay": 0})", 0.0, ProcessStatus::Done},
        {R"({"InitializeDelay": 2})", 2.0, ProcessStatus::Done},
        {"{}", LocalStoreSettings::DefaultInitializeDelay, ProcessStatus::Done},
        {R"({"InitializeDelay": 1, "InitializeError": "StoreUnavailable"})", 1.0, ProcessStatus::Failed},
    };
    for (const Case& c : cases) {
        WriteSettings(c.Settings);
        Start();
        // Looks just before and just after the delay: with 2 seconds the store is still working at
        // 1.8 and has ended by 2.1. A zero delay has to be finished when Start returns, with no
        // frame run here.
        if (c.ReadyAfter > 0.0) {
            EXPECT_EQ(Purchases()->InitializeStatus(), ProcessStatus::Working) << c.Settings;
            RunSeconds(c.ReadyAfter - 0.2);
            EXPECT_EQ(Purchases()->InitializeStatus(), ProcessStatus::Working) << c.Settings;
            RunSeconds(0.3);
        }
        EXPECT_EQ(Purchases()->InitializeStatus(), c.Status) << c.Settings;
        // Products get their store data only when the store succeeds, so after a failure the gold
        // pack stays uninitialized.
        EXPECT_EQ(_gold->IsInitialized(), c.Status == ProcessStatus::Done) << c.Settings;
    }
    // The failure reaches the facade's analytics with its reason.
    EXPECT_TRUE(HasAnalyticsLine({"iap_initialize_failed", "StoreUnavailable"}));
}

TEST_F(LocalStoreTest, StoreDataComesFromTheAssetAsAStoreWouldGiveIt) {
    WriteSettings(R"({"InitializeDelay": 0})");
    Start();
    // This pointer is read again after Stop. The fixture holds _gold until the next Start, so the
    // product is still there when the facade is gone.
    const IAPProduct::IAPPlatformData* data = _gold->PlatformData();
    ASSERT_NE(data, nullptr);
    // The store names the app; the catalogue cuts that off again.
    EXPECT_EQ(data->LocalizedTitle, "Gold Pack");
    EXPECT_EQ(_gold->Title(), "Gold Pack");
    EXPECT_EQ(LocalStoreProductData::StoreTitle(*_gold), "Gold Pack (Number Drop)");
    EXPECT_EQ(data->LocalizedDescription, "A chest of gold");
    EXPECT_EQ(_gold->PriceText(), "$4.99");
    EXPECT_EQ(data->IsoCurrencyCode, "USD");
    EXPECT_DOUBLE_EQ(data->LocalizedPrice, 4.99);
    EXPECT_TRUE(_gold->IsAvailable());
    // Nothing has been bought yet, so both the transaction and the receipt are empty.
    EXPECT_EQ(data->GetTransactionID(), "");
    EXPECT_FALSE(data->HasReceipt());
    EXPECT_EQ(_noAds->PriceText(), "$2.99");
    EXPECT_FALSE(_noAds->IsPurchased());

    // Once the store is gone its queries say nothing (a product outlives its store).
    Stop();
    EXPECT_FALSE(data->IsAvailableToPurchase());
    EXPECT_EQ(data->GetReceipt(), "");
}

TEST_F(LocalStoreTest, TheSheetsButtonsAnswerThroughThePointerAFrameLater) {
    struct Case {
        Choice Button;
        int Answer;
        const char* Error;
        const char* Event;
    };
    // Buy comes first on purpose for the last checks: the transaction they expect, LS-000001, must
    // survive the cancelled and the failed request that follow it.
    const Case cases[] = {
        {Choice::Buy, 1, "", "iap_item_purchased"},
        {Choice::Cancel, 0, "UserCancelled", "iap_payment_failed"},
        {Choice::Fail, 0, "PaymentFailed", "iap_payment_failed"},
    };
    WriteSettings(R"({"InitializeDelay": 0})");
    Start();
    for (const Case& c : cases) {
        // All cases share one start, so the list is emptied here to make the count of one below
        // belong to this case alone.
        _finished.clear();
        int answer = -1;
        Buy(*_gold, &answer);
        Frame();
        LocalStorePurchaseSheet& sheet = Store()->Sheet();
        ASSERT_TRUE(sheet.IsShown());
        EXPECT_EQ(sheet.CurrentMode(), LocalStorePurchaseSheet::Mode::Offer);
        EXPECT_EQ(sheet.TitleText(), "Gold Pack");
        EXPECT_EQ(sheet.PriceText(), "$4.99");
        // The backdrop takes every tap: nothing under the sheet is reached.
        EXPECT_TRUE(Platform::UiEventSystem::IsPointerOverUIObject({5.f, 5.f}));
        Platform::Vector2 approve;
        // Approve belongs to the approval mode, so an offer has no screen point for it and Tap
        // would return false.
        EXPECT_FALSE(sheet.ButtonScreenPoint(Choice::Approve, approve));

        ASSERT_TRUE(Tap(c.Button));
        EXPECT_FALSE(sheet.IsShown());
        EXPECT_EQ(answer, -1) << "answered in the frame of the tap";
        // The sheet is already hidden but the request is still open. For this one frame the
        // manager counts the purchase as waiting, so a hidden sheet does not mean the purchase is
        // over.
        EXPECT_TRUE(Purchases()->IsPurchaseWaiting());
        Frame();
        EXPECT_EQ(answer, c.Answer);
        EXPECT_FALSE(Purchases()->IsPurchaseWaiting());
        ASSERT_EQ(_finished.size(), 1u);
        EXPECT_FALSE(_finished[0].IsFromRestore);
        EXPECT_EQ(_finished[0].Error, c.Error);
        EXPECT_TRUE(HasAnalyticsLine({c.Event, "gold_pack_2"}));
    }
    // A consumable bought has its transaction but no proof of ownership.
    EXPECT_EQ(_gold->PlatformData()->GetTransactionID(), "LS-000001");
    EXPECT_FALSE(_gold->PlatformData()->HasReceipt());
    EXPECT_TRUE(Store()->Record().Owned().empty());
}

TEST_F(LocalStoreTest, AConfiguredAnswerReplacesTheSheet) {
    WriteSettings(R"({"InitializeDelay": 0, "Answer": "Fail"})");
    Start();
    int answer = -1;
    Buy(*_noAds, &answer);
    EXPECT_FALSE(Store()->Sheet().IsShown());
    // Even without a sheet the answer does not arrive inside the PurchaseProduct call; callers can
    // rely on the completion running later.
    EXPECT_EQ(answer, -1);
    Frame();
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(_noAds->IsPurchased());
}

TEST_F(LocalStoreTest, AnOwnedNonConsumableIsRestoredWhenTheSaveLostIt) {
    WriteSettings(R"({"InitializeDelay": 0, "Answer": "Buy"})");
    Start();
    int answer = -1;
    Buy(*_noAds, &answer);
    RunFrames(2);
    ASSERT_EQ(answer, 1);
    EXPECT_TRUE(_noAds->IsPurchased());
    EXPECT_TRUE(_noAds->PlatformData()->HasReceipt());
    // The restore further down depends on this file, so the test makes sure the purchase is
    // written before it restarts.
    EXPECT_NE(ReadFile(_recordPath).find("\"no_ads\""), std::string::npos);

    // Same save: owned already, nothing to restore.
    Start();
    RunFrames(3);
    // Start has emptied the list, so an entry here could only come from the new run announcing the
    // recorded purchase again.
    EXPECT_TRUE(_finished.empty());
    EXPECT_TRUE(_noAds->IsPurchased());

    // The save deleted, the store's books kept: restored once, as a restore.
    Platform::SettingsStore::DeleteAll();
    Start();
    // Ownership is visible through the receipt before the restore event has arrived, so the two
    // must not be taken for the same moment.
    EXPECT_TRUE(_noAds->IsPurchased()); // the store's proof of purchase
    EXPECT_TRUE(_finished.empty()) << "restores arrive a frame later";
    RunFrames(3);
    ASSERT_EQ(_finished.size(), 1u);
    EXPECT_EQ(_finished[0].ProductID, "no_ads");
    EXPECT_TRUE(_finished[0].IsFromRestore);
    EXPECT_TRUE(_finished[0].Success);
    // The restore writes the purchase back into the save. With that key present a later start has
    // nothing to restore, as in the same-save run above.
    EXPECT_EQ(Platform::SettingsStore::GetInt("IAPPurchase_no_ads"), 1);
    EXPECT_TRUE(HasAnalyticsLine({"iap_purchase_restored", "no_ads"}));
    EXPECT_FALSE(Purchases()->IsPurchaseWaiting());
}

TEST_F(LocalStoreTest, APendingPurchaseEndsItsRequestAndIsBoughtWhenApproved) {
    WriteSettings(R"({"InitializeDelay": 0, "PendingDelay": 2})");
    Start();
    int answer = -1;
    Buy(*_gold, &answer);
    Frame();
    ASSERT_TRUE(Tap(Choice::Pending));
    Frame();
    // Pending ends the request with false and the error PurchasePending. That frees the manager
    // for other purchases while the store goes on tracking this one.
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(Purchases()->IsPurchaseWaiting());
    ASSERT_EQ(_finished.size(), 1u);
    EXPECT_EQ(_finished[0].Error, "PurchasePending");
    EXPECT_EQ(Store()->PendingApprovalCount(), 1u);
    // The pattern depends on the file's line breaks and indentation. It matches only when the
    // Pending array holds at least one object; an empty array has no brace there.
    EXPECT_NE(ReadFile(_recordPath).find("\"Pending\": [\n    {"), std::string::npos) << ReadFile(_recordPath);

    // The approval is asked for after the delay.
    RunSeconds(1.5);
    EXPECT_FALSE(Store()->Sheet().IsShown());
    RunSeconds(1.0);
    ASSERT_TRUE(Store()->Sheet().IsShown());
    EXPECT_EQ(Store()->Sheet().CurrentMode(), LocalStorePurchaseSheet::Mode::WaitingApproval);
    ASSERT_TRUE(Tap(Choice::Approve));
    RunFrames(2);
    // Bought with no request waiting: a purchase, not a restore; once.
    ASSERT_EQ(_finished.size(), 2u);
    EXPECT_EQ(_finished[1].ProductID, "gold_pack_2");
    EXPECT_TRUE(_finished[1].Success);
    EXPECT_FALSE(_finished[1].IsFromRestore);
    // The approval is reported only through OnPurchaseFinished, so code that grants goods must
    // listen there and not rely on the completion alone.
    EXPECT_EQ(answer, 0) << "the ended request's completion runs once";
    EXPECT_EQ(Store()->PendingApprovalCount(), 0u);
    EXPECT_TRUE(HasAnalyticsLine({"iap_item_purchased", "gold_pack_2"}));
    // Waits longer than the approval delay once more, so a purchase left in the queue would show
    // up as a third event.
    RunSeconds(3.0);
    EXPECT_EQ(_finished.size(), 2u);
}

TEST_F(LocalStoreTest, ADeclinedPendingPurchaseFailsWithNothingGranted) {
    WriteSettings(R"({"InitializeDelay": 0, "Answer": "Pending", "PendingAnswer": "Decline", "PendingDelay": 1})");
    Start();
    int answer = -1;
    Buy(*_noAds, &answer);
    // Covers the frame for the pending answer and the delay of 1 second. The request therefore
    // ends first, and the decline follows as a second event.
    RunSeconds(1.5);
    ASSERT_EQ(_finished.size(), 2u);
    EXPECT_EQ(_finished[1].Error, "PurchaseDeclined");
    EXPECT_FALSE(_finished[1].Success);
    EXPECT_FALSE(_noAds->IsPurchased());
    EXPECT_FALSE(Store()->Sheet().IsShown());
    EXPECT_EQ(Store()->PendingApprovalCount(), 0u);
}

TEST_F(LocalStoreTest, APurchaseStillPendingAtQuitCompletesOnceAtTheNextStart) {
    // A delay of 60 seconds keeps the approval from falling due before the game quits.
    WriteSettings(R"({"InitializeDelay": 0, "Answer": "Pending", "PendingDelay": 60})");
    Start();
    int answer = -1;
    Buy(*_noAds, &answer);
    RunFrames(2);
    ASSERT_EQ(answer, 0);
    Stop();

    // This run configures no answers and the test taps nothing, so the completion has to come from
    // the purchase left in the record.
    WriteSettings(R"({"InitializeDelay": 0.5})");
    Start();
    RunSeconds(1.0);
    ASSERT_EQ(_finished.size(), 1u);
    EXPECT_EQ(_finished[0].ProductID, "no_ads");
    EXPECT_TRUE(_finished[0].Success);
    // Although it arrives during a start, it is a first-time purchase and has to be reported as
    // one; restores are for purchases that were already owned.
    EXPECT_FALSE(_finished[0].IsFromRestore);
    EXPECT_TRUE(_noAds->IsPurchased());
    EXPECT_TRUE(_noAds->PlatformData()->HasReceipt());
    EXPECT_TRUE(HasAnalyticsLine({"iap_item_purchased", "no_ads"}));

    Start();
    RunSeconds(1.0);
    EXPECT_TRUE(_finished.empty()) << "granted once";
}

TEST_F(LocalStoreTest, AnApprovalWaitsWhileAnotherPurchaseIsOnTheSheet) {
    WriteSettings(R"({"InitializeDelay": 0, "PendingDelay": 1})");
    Start();
    int first = -1, second = -1;
    Buy(*_gold, &first);
    Frame();
    ASSERT_TRUE(Tap(Choice::Pending));
    Frame();
    Buy(*_noAds, &second);
    // Two seconds is past the delay of 1, so the approval of the gold pack falls due while the
    // offer for the other product is still open.
    RunSeconds(2.0);
    // The offer of the second purchase stays; the approval does not take its place.
    ASSERT_TRUE(Store()->Sheet().IsShown());
    EXPECT_EQ(Store()->Sheet().CurrentMode(), LocalStorePurchaseSheet::Mode::Offer);
    EXPECT_EQ(Store()->Sheet().TitleText(), "No Ads");
    ASSERT_TRUE(Tap(Choice::Buy));
    // This frame delivers the second purchase's answer and the next one brings up the approval. It
    // was put off, not dropped.
    Frame();
    EXPECT_EQ(second, 1);
    Frame();
    ASSERT_TRUE(Store()->Sheet().IsShown());
    EXPECT_EQ(Store()->Sheet().CurrentMode(), LocalStorePurchaseSheet::Mode::WaitingApproval);
    EXPECT_EQ(Store()->Sheet().TitleText(), "Gold Pack");
}

TEST_F(LocalStoreTest, TheDummyStoreIsReadyAtOnceAndSellsAFrameLater) {
    Start(true);
    EXPECT_TRUE(Purchases()->IsInitialized());
    int answer = -1;
    Buy(*_noAds, &answer);
    EXPECT_EQ(answer, -1);
    Frame();
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(_noAds->PlatformData()->HasReceipt());
    EXPECT_EQ(_noAds->PriceText(), "$2.99");
    // The record path is configured for this run too, but the Dummy store leaves no file there, so
    // a later simulator run finds nothing to restore.
    EXPECT_FALSE(std::filesystem::exists(_recordPath));
}

TEST_F(LocalStoreTest, TheGoldWalletBuysItsPacksThroughThePurchaseManager) {
    WriteSettings(R"({"InitializeDelay": 1, "Answer": "Buy"})");
    Start();
    MarketingIAPCurrencyServices& services = MarketingIAPCurrencyServices::Shared();
    // Created before the store is ready on purpose: the wallet has to become initialized by itself
    // once the manager is done.
    IAPCurrencyManager gold(GameCamera(), &services);
    EXPECT_FALSE(gold.IsInitialized());
    EXPECT_FALSE(services.IsPurchaseServiceReady());
    RunSeconds(1.2);
    EXPECT_TRUE(services.IsPurchaseServiceReady());
    EXPECT_TRUE(gold.IsInitialized()) << "waits for the purchase manager's Done";
    // The change is measured against the amount held before, so the test does not depend on what a
    // new wallet starts with. The 500 is the count set on the gold pack.
    const int before = gold.PlayerIAPCurrencyWallet().CurrencyAmount();
    gold.ProcessBuyIAPCurrencyRequest(*_gold);
    RunFrames(2);
    EXPECT_EQ(gold.PlayerIAPCurrencyWallet().CurrencyAmount(), before + 500);
    // One purchase leaves two separate traces: the currency gained, written by the wallet's side,
    // and the purchase itself.
    EXPECT_TRUE(HasAnalyticsLine({"\"type\":\"gold_ore\"", "\"amount\":500", "IAP_Item_Buy"}));
    EXPECT_TRUE(HasAnalyticsLine({"iap_item_purchased", "gold_pack_2"}));
}

} // namespace
