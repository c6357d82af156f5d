// IAPCurrencyManager: the gold wallet's analytics reports, the purchase service's start-up,
// the next-map gold reward and its claimed-reward record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/wallet/IAPCurrencyManager.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/core_wallet/WalletTestFixture.h"

using KaltroGames::Marketing::ProcessStatus;
using Platform::SettingsStore;

namespace {

// Stands in for the marketing library: records transactions and purchase requests.
class MarketingDouble : public IAPCurrencyMarketing {
public:
    struct Report {
        std::string Type;
        int64_t Amount;
        int64_t FinalAmount;
        std::string Source;
    };
    std::vector<Report> Reports;
    // PurchaseStatusChanged hands out the address of this event, so a test that raises it plays
    // the purchase service. The manager unsubscribes from it when destroyed, so the double has to
    // be declared first and outlive the manager.
    Platform::Event<ProcessStatus, std::string> StatusChanged;
    bool Ready = false;
    bool HasPurchaseService = true;

    void Transaction(std::string_view type, int64_t amount, int64_t finalAmount, std::string_view source) override {
        // The views are copied into strings because the reports are read long after the call, when
        // the caller's text may be gone.
        Reports.push_back({std::string(type), amount, finalAmount, std::string(source)});
    }
    Platform::Event<ProcessStatus, std::string>* PurchaseStatusChanged() override {
        return HasPurchaseService ? &StatusChanged : nullptr;
    }
    bool IsPurchaseServiceReady() const override { return Ready; }
    void PurchaseProduct(const ConsumableIAPProduct&, std::string_view, PurchaseCompletion) override {}
    int32_t ProductCount(const ConsumableIAPProduct&) const override { return 0; }
};

class IAPCurrencyManagerTest : public WalletTest {};

TEST_F(IAPCurrencyManagerTest, EveryGoldChangeWithASourceIsReportedAsAGoldOreTransaction) {
    MarketingDouble marketing;
    IAPCurrencyManager manager(GameCamera(), &marketing);
    PlayerWallet& gold = manager.PlayerIAPCurrencyWallet();
    EXPECT_EQ(gold.DataPrefKey(), "PlayerIAPCurrencyAmountKey");
    // The later totals build on this starting balance: 25 + 10 = 35, then 135, then 135 - 35 =
    // 100.
    EXPECT_EQ(gold.CurrencyAmount(), 25);

    gold.AddCurrency(10, "Grinder");
    gold.AddCurrency(100, "FinishSuccessPanel");
    EXPECT_TRUE(gold.TryPurchase(35, "Vault_NewUnlock"));
    gold.AddCurrency(5, "");                     // debug options pass no source: not reported
    EXPECT_FALSE(gold.TryPurchase(1000, "Shop")); // refused: nothing changed, nothing reported
    // A zero add changes nothing, and setting or resetting the balance is not a transaction, so
    // none of these three adds a report.
    gold.AddCurrency(0, "Grinder");
    gold.SetExactCurrency(7);
    gold.ResetCurrencyAmount();

    // This has to stop the test on a mismatch, as the loop below indexes three reports.
    ASSERT_EQ(marketing.Reports.size(), 3u);
    const MarketingDouble::Report expected[] = {
        {"gold_ore", 10, 35, "Grinder"},
        {"gold_ore", 100, 135, "FinishSuccessPanel"},
        {"gold_ore", -35, 100, "Vault_NewUnlock"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(marketing.Reports[i].Type, expected[i].Type);
        EXPECT_EQ(marketing.Reports[i].Amount, expected[i].Amount);
        EXPECT_EQ(marketing.Reports[i].FinalAmount, expected[i].FinalAmount);
        EXPECT_EQ(marketing.Reports[i].Source, expected[i].Source);
    }
}

TEST_F(IAPCurrencyManagerTest, WithoutMarketingTheWalletStillWorks) {
    // Without marketing there is no event to wait for, so the manager stays uninitialised while
    // its wallet still credits 25 + 5 = 30.
    IAPCurrencyManager manager(GameCamera(), nullptr);
    manager.PlayerIAPCurrencyWallet().AddCurrency(5, "Grinder");
    EXPECT_EQ(manager.PlayerIAPCurrencyWallet().CurrencyAmount(), 30);
    EXPECT_FALSE(manager.IsInitialized());
}

TEST_F(IAPCurrencyManagerTest, InitialisesOnceWhenThePurchaseServiceIsDone) {
    MarketingDouble marketing;
    IAPCurrencyManager manager(GameCamera(), &marketing);
    int initialized = 0;
    manager.OnInitialized.Subscribe([&] { ++initialized; });
    // Neither status initialises the manager, and a failure is not final: the Done that follows
    // still counts.
    marketing.StatusChanged.Raise(ProcessStatus::Working, "");
    marketing.StatusChanged.Raise(ProcessStatus::Failed, "no store");
    EXPECT_FALSE(manager.IsInitialized());
    marketing.StatusChanged.Raise(ProcessStatus::Done, "");
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_TRUE(manager.IAPCurrencyStoreProducts().empty());
    // A service may report Done again. OnInitialized must not be raised a second time, or
    // listeners would run their start-up twice.
    marketing.StatusChanged.Raise(ProcessStatus::Done, "");
    EXPECT_EQ(initialized, 1);
}

TEST_F(IAPCurrencyManagerTest, AServiceReadyBeforehandInitialisesAtOnceAndDestructionUnsubscribes) {
    MarketingDouble marketing;
    // This has to be set before the manager is built, since no status event is raised here to tell
    // it later.
    marketing.Ready = true;
    {
        IAPCurrencyManager manager(GameCamera(), &marketing);
        EXPECT_TRUE(manager.IsInitialized());
        // Even a manager that is initialised at once subscribes, so the destructor has a
        // subscription to remove in this case too.
        EXPECT_EQ(marketing.StatusChanged.SubscriberCount(), 1);
    }
    EXPECT_EQ(marketing.StatusChanged.SubscriberCount(), 0);
    marketing.StatusChanged.Raise(ProcessStatus::Done, ""); // reaches nothing that is gone
}

TEST_F(IAPCurrencyManagerTest, NextMapRewardFollowsTheTableAndTheRecord) {
    IAPCurrencyManager manager(GameCamera(), nullptr);
    // The table is changed after the manager was built and still takes effect, because the reward
    // is worked out on each call.
    _configs.NextMapIAPCurrencyRewards = {10, 20, 30};
    const struct {
        int Level;
        // Beyond the table the last step of 10 goes on: level 3 gives 30 + 10 = 40 and level 5
        // gives 30 + 3 * 10 = 60.
        int32_t Reward;
    } cases[] = {{0, 10}, {2, 30}, {3, 40}, {5, 60}};
    for (const auto& c : cases) {
        SettingsStore::SetInt("LinearLevelIndex", c.Level);
        EXPECT_EQ(manager.GetRewardAmountForLevel(), c.Reward) << "level " << c.Level;
    }

    // The record: "##" separated integers, 1 = claimed, empty entries skipped.
    SettingsStore::SetInt("LinearLevelIndex", 0);
    EXPECT_FALSE(manager.IsRewardGivenForLevel());
    // The entries are 1, 0 and 1 for levels 0, 1 and 2. Level 3 lies past the end of the record
    // and reads as not claimed.
    SettingsStore::SetString("IAPCurrencyRewardLevelSaveData", "##1##0##1");
    EXPECT_TRUE(manager.IsRewardGivenForLevel());
    SettingsStore::SetInt("LinearLevelIndex", 1);
    EXPECT_FALSE(manager.IsRewardGivenForLevel());
    SettingsStore::SetInt("LinearLevelIndex", 2);
    EXPECT_TRUE(manager.IsRewardGivenForLevel());
    SettingsStore::SetInt("LinearLevelIndex", 3);
    EXPECT_FALSE(manager.IsRewardGivenForLevel());

    Platform::LogCapture log;
    // An entry that is no number keeps its place: level 0 reads as not claimed with one error, and
    // the 1 after it still belongs to level 1. If the bad entry were dropped, the claim would move
    // to level 0.
    SettingsStore::SetString("IAPCurrencyRewardLevelSaveData", "##x##1");
    SettingsStore::SetInt("LinearLevelIndex", 0);
    EXPECT_FALSE(manager.IsRewardGivenForLevel());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    SettingsStore::SetInt("LinearLevelIndex", 1);
    EXPECT_TRUE(manager.IsRewardGivenForLevel());
}

TEST_F(IAPCurrencyManagerTest, SaveAppendsAClaimedEntry) {
    IAPCurrencyRewardDataManager record;
    std::vector<bool> claimed;
    // Without a stored record TryLoad answers false, which is how a new player looks.
    EXPECT_FALSE(record.TryLoad(claimed));
    record.Save();
    record.Save();
    // Each Save adds "##1" to the end, so the text starts with a separator. The loader skips the
    // empty piece before it, and two saves mark the first two levels.
    EXPECT_EQ(SettingsStore::GetString("IAPCurrencyRewardLevelSaveData"), "##1##1");
    ASSERT_TRUE(record.TryLoad(claimed));
    EXPECT_EQ(claimed, (std::vector<bool>{true, true}));
}

} // namespace
