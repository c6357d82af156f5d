// The neighbouring services the game manager and the gameplay controller call: the next-map
// price multiplier table, upgrade prices and refunds, vault values, previous-map earnings,
// and the services not built yet, which must never report a success they did not have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/boosts/BoostManager.h"
#include "economy/income/PreviousEarningsManager.h"
#include "economy/nextmap/AchievementTracker.h"
#include "economy/nextmap/MoneyTransferPriceHandler.h"
#include "economy/nextmap/NumboAchievementManager.h"
#include "economy/upgrades/NumberLevelUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/vault/GoldOreDropChanceVaultItem.h"
#include "economy/vault/VaultManager.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/PopupOffersController.h"
#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/wheel/WheelSystemManager.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

class NeighbourServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::Reset();
        config = GameConfigs();
        config.Initialize();
    }
    void TearDown() override {
        Scene::Clear(true);
        GameConfigs::Instance = nullptr;
        SettingsStore::DeleteAll();
        Time::UseSimulatedClock(false);
    }
    GameConfigs config;
};

TEST_F(NeighbourServicesTest, TransferTableGivesTheMultiplierOfTheLastLimitReached) {
    struct Case {
        std::string table;
        int carried;
        float expected;
        bool parseError;
    };
    const Case cases[] = {
        {"0_1_10000_1.1_50000_1.25", 0, 1.f, false},
        {"0_1_10000_1.1_50000_1.25", 10000, 1.1f, false},
        {"0_1_10000_1.1_50000_1.25", 49999, 1.1f, false},
        {"0_1_10000_1.1_50000_1.25", 2000000000, 1.25f, false},
        {"100_2", 99, 1.f, false}, // below every limit
        {"", 5000, 1.f, false},
        {"0_1_10000", 20000, 1.f, true},   // a limit without its multiplier
        {"0_1_x_2", 20000, 1.f, true},
        {"0_1_10000_nan", 20000, 1.f, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        SettingsStore::SetInt(PlayerPrefKeys::MoneyTransferedAtLastMapChange, c.carried);
        MoneyTransferPriceHandler handler;
        EXPECT_FLOAT_EQ(handler.NextMapMultiplier(), 1.f);
        handler.InitializeData(c.table);
        EXPECT_FLOAT_EQ(handler.NextMapMultiplier(), c.expected) << c.table << " / " << c.carried;
        EXPECT_EQ(log.Contains("MoneyTransferPriceHandler parse error!", LogLevel::Error), c.parseError) << c.table;
        if (c.parseError) {
            EXPECT_TRUE(handler.Limits().empty());
        }
    }
    MoneyTransferPriceHandler handler;
    handler.InitializeData("0_1_1000_2");
    handler.HandleMoneyTransfer(1500);
    EXPECT_FLOAT_EQ(handler.NextMapMultiplier(), 2.f);
    handler.HandleMoneyTransfer(-1);
    EXPECT_EQ(MoneyTransferPriceHandler::TransferedMoneyAtLastMapChange(), 1500) << "a negative amount is ignored";
}

TEST_F(NeighbourServicesTest, UpgradesReadTheirTablesAndRefundTheirPrices) {
    config.NumberLevelUpgradePriceMultiplier = {20, 27, 36};
    config.NumberLevelUpgradeMultipliers = {1, 2, 3};
    config.RateOfFireUpgradeMultipliers = {1.f, 2.f, 4.f};
    config.FaucetMaxAnimatorSpeed = 3.f;
    UpgradesController upgrades;
    ASSERT_NE(upgrades.GetUpgradeItem<NumberLevelUpgrade>(), nullptr);
    ASSERT_NE(upgrades.GetUpgradeItem<RateOfFireUpgrade>(), nullptr);
    std::vector<int> levels;
    upgrades.OnItemUpgraded.Subscribe([&](UpgradeItemBase*, int level) { levels.push_back(level); });

    auto* number = upgrades.GetUpgradeItem<NumberLevelUpgrade>();
    EXPECT_EQ(number->Price(), 20);
    number->ApplyUpgradeOneLevel();
    number->ApplyUpgradeOneLevel();
    number->ApplyUpgradeOneLevel();
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(*upgrades.GetUpgradeItemGameValueInt<NumberLevelUpgrade>(), 4) << "the table continues by its last step";
    EXPECT_EQ(number->Price(), 45);
    EXPECT_EQ(upgrades.CalculateRefundAndResetUpgrade<NumberLevelUpgrade>(), 20 + 27 + 36);
    EXPECT_EQ(number->Level(), 1);

    auto* rate = upgrades.GetUpgradeItem<RateOfFireUpgrade>();
    rate->ApplyUpgradeOneLevel();
    rate->ApplyUpgradeOneLevel();
    EXPECT_FLOAT_EQ(*upgrades.GetUpgradeItemGameValueFloat<RateOfFireUpgrade>(), 3.f) << "capped by the spout speed";

    SettingsStore::SetInt("NumberLevelUpgrade", -7); // bad saved data
    EXPECT_EQ(number->Level(), 1);
}

TEST_F(NeighbourServicesTest, VaultPerksAreWorthNothingUntilAcquired) {
    config.GoldOreChanceVaultItemExtraChance = {1, 2, 3};
    config.GoldOreChanceVaultItemPriceList = {30, 44};
    VaultManager vault(nullptr);
    auto* perk = vault.GetVaultItem<GoldOreDropChanceVaultItem>();
    ASSERT_NE(perk, nullptr);
    EXPECT_FLOAT_EQ(perk->GameValueFloat(), 0.f);
    EXPECT_FALSE(vault.TryBuy(*perk)) << "no gold wallet";
    perk->SetAcquired(true);
    EXPECT_EQ(SettingsStore::GetInt("GoldOreDropChanceVaultItem_AcquiredState", 0), 1);
    EXPECT_FLOAT_EQ(perk->GameValueFloat(), 1.f);
}

TEST_F(NeighbourServicesTest, PreviousEarningsPayWhileActiveOnly) {
    config.PreviousLevelEarningsAmount = 10;
    config.PreviousLevelEarningsTimeInterval = 5.f;
    auto* earnings = SceneObject::Create("Earnings")->AddComponent<PreviousEarningsManager>();
    std::vector<int> paid;
    std::vector<bool> changes;
    earnings->OnMoneyAdd.Subscribe([&](int money) { paid.push_back(money); });
    earnings->OnActiveStateChanged.Subscribe([&](bool active) { changes.push_back(active); });
    earnings->Initialize();
    earnings->SetActiveState(false, true);
    for (int i = 0; i < 120; ++i) FrameLoop::RunFrame(0.1);
    EXPECT_TRUE(paid.empty());
    earnings->SetActiveState(true);
    earnings->SetActiveState(true);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    for (int i = 0; i < 110; ++i) FrameLoop::RunFrame(0.1);
    EXPECT_EQ(paid, (std::vector<int>{10, 10}));
}

TEST_F(NeighbourServicesTest, ServicesNotBuiltYetClaimNothing) {
    LogCapture log;
    auto* mine = SceneObject::Create("Mine")->AddComponent<MineLiveEventManager>();
    EXPECT_FALSE(mine->StartEvent()) << "not initialised";
    mine->Initialize(nullptr);
    ASSERT_NE(mine->PlayerWallet(), nullptr);
    EXPECT_EQ(mine->PlayerWallet()->DataPrefKey(), "MinePlayerCurrencyAmount");
    int started = 0;
    mine->OnLiveEventStarted.Subscribe([&] { ++started; });
    EXPECT_FALSE(mine->StartEvent());
    EXPECT_TRUE(log.Contains("cannot start", LogLevel::Warning));
    EXPECT_FALSE(mine->IsEventRunning());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(MineLiveEventManager::MineLastFinishAtLevelIndex(), -100);
    EXPECT_FALSE(MineLiveEventManager::IsMineEventEverPlayed());

    auto* boosts = SceneObject::Create("Boosts")->AddComponent<BoostManager>();
    boosts->Initialize(nullptr);
    EXPECT_FALSE(boosts->GiveRandomBoostAsGift());

    NumboAchievementManager tasks(nullptr);
    tasks.Prepare(3);
    EXPECT_FALSE(tasks.IsAllAchievementsAchieved()) << "a map without tasks has achieved nothing";

    auto* wheel = SceneObject::Create("Wheel")->AddComponent<Kaltro::Tallix::WheelSystem::WheelSystemManager>();
    int enabled = 0;
    wheel->OnWheelSystemEnabled.Subscribe([&] { ++enabled; });
    wheel->Initialize();
    EXPECT_FALSE(wheel->IsWheelSystemEnabled());
    EXPECT_EQ(enabled, 0);

    auto* offers = SceneObject::Create("Offers")->AddComponent<PopupOffersController>();
    offers->Initialize(nullptr);
    ASSERT_NE(offers->GetOffer<PermanentStartCountPopupOffer>(), nullptr);
    EXPECT_EQ(offers->GetOffer<PermanentStartCountPopupOffer>()->TotalPermanentStartCountEarned(), 0);
    const float start = Time::GameTime();
    for (int i = 0; i < 50; ++i) FrameLoop::RunFrame(0.1);
    EXPECT_FALSE(offers->IsPopupOfferActive());
    Application::NotifyPause(true);
    EXPECT_NEAR(SettingsStore::GetFloat("PopupGlobalLifeTime", 0.f), Time::GameTime() - start, 0.01f);
    EXPECT_GT(SettingsStore::GetFloat("PopupGlobalLifeTime", 0.f), 4.f);
}

TEST_F(NeighbourServicesTest, AchievementCountersOnlyGrowAndResetWithTheirFlags) {
    LogCapture log;
    AchievementTracker tracker;
    tracker.Track("NumboEarnTotalMoneyAchievementKey", {100, 200});
    tracker.Add("NumboEarnTotalMoneyAchievementKey", 150);
    tracker.Add("NumboEarnTotalMoneyAchievementKey", -5);
    EXPECT_TRUE(log.Contains("negative progress", LogLevel::Error));
    EXPECT_EQ(tracker.GetValue("NumboEarnTotalMoneyAchievementKey"), 150);
    tracker.Add("NumboEarnTotalMoneyAchievementKey", 2147483647);
    EXPECT_EQ(tracker.GetValue("NumboEarnTotalMoneyAchievementKey"), 2147483647) << "saturated";
    tracker.SetClaimed("NumboEarnTotalMoneyAchievementKey", 100);
    EXPECT_EQ(SettingsStore::GetInt("NumboEarnTotalMoneyAchievementKey100", 0), 1);
    tracker.ResetSaveData();
    EXPECT_EQ(tracker.GetValue("NumboEarnTotalMoneyAchievementKey"), 0);
    EXPECT_FALSE(tracker.IsClaimed("NumboEarnTotalMoneyAchievementKey", 100));
}

} // namespace
