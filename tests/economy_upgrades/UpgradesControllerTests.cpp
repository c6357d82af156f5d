// The upgrades controller: every registered kind created once in the game's creation order
// and sorted by priority with ties kept, the look-ups by kind, the relayed upgrade events, the
// resets and the refund of the cumulative price.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "economy/upgrades/NumberLevelUpgrade.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

// A kind registered from outside the library, after the listed ones (priority 0).
class LateTestUpgrade : public UpgradeItemBase {
public:
    // The string given to the base is the stored key. It equals the class name, the rule the first
    // test checks for the built-in kinds against the type registry.
    LateTestUpgrade() : UpgradeItemBase("LateTestUpgrade") {}
    std::string Name() const override { return "Late"; }
    std::string_view Key() const override { return "Late"; }
    // Puts this kind in a tie with the two speed upgrades and ahead of the start count, which has
    // priority 1. Its place in the list then shows how ties are ordered; the remaining overrides
    // only make the class complete.
    int Priority() const override { return 0; }
    bool RewardedOpen() const override { return false; }
    std::string GetIconSprite() const override { return {}; }
    std::string GetBackgroundSprite() const override { return {}; }
    int GetPriceForLevel(int) const override { return 1; }
    std::string GetPriceText(int) const override { return {}; }
    std::string GetGoldPriceText(int) const override { return {}; }
    float GetGameValueForLevel(int) const override { return 0.f; }
};
// Registered at global scope. The first test calls the matching anchor function to bring the kind
// into the registry, and a controller built before that call does not contain it.
PLATFORM_REGISTER_TYPE(LateTestUpgrade, UpgradeItemBase)

// A kind nobody registers: the controller never has one.
class UnregisteredTestUpgrade : public LateTestUpgrade {};

namespace {

// Works without a game manager: the controller, the configuration and the settings store are all
// it needs. Since the fixture stands directly on the test framework's base class, it cleans the
// shared state itself before and after each test.
class UpgradesControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::Reset();
        config = GameConfigs();
        config.NumberLevelUpgradePriceMultiplier = {20, 27, 36};
        config.NumberLevelUpgradeMultipliers = {1, 2, 3};
        config.RateOfFireUpgradePriceMultiplier = {40, 58};
        config.RateOfFireUpgradeMultipliers = {1.f, 1.1f};
        config.OfflineIncomePercentageUpgradeMultipliers = {1.f, 1.5f};
        config.OfflineIncomeMaxEarnableAmountUpgradeMultipliers = {1.f, 2.f};
        config.Initialize();
    }
    void TearDown() override {
        // The configuration is a member of the fixture, so the global pointer must be cleared
        // before the fixture is destroyed.
        GameConfigs::Instance = nullptr;
        SettingsStore::DeleteAll();
    }
    // Turns a controller's list into stored keys in list order, so that whole orders can be
    // compared at once and a failure prints readable names.
    static std::vector<std::string> Names(const UpgradesController& upgrades) {
        std::vector<std::string> names;
        for (const auto& item : upgrades.AllUpgradeItems()) names.push_back(item->SavePrefKey());
        return names;
    }
    GameConfigs config;
};

TEST_F(UpgradesControllerTest, EveryKindIsCreatedInCreationOrderAndSortedStablyByPriority) {
    UpgradesController upgrades;
    // Priorities here are -1, 0, 0 and 1. The start count is created before the main speed upgrade
    // but moves behind it by priority, while the two speed upgrades tie and keep their creation
    // order.
    EXPECT_EQ(Names(upgrades), (std::vector<std::string>{"OfflineIncomeUpgrade", "MineEventRateOfFireUpgrade",
                                                         "RateOfFireUpgrade", "NumberLevelUpgrade"}));
    for (const auto& item : upgrades.AllUpgradeItems())
        EXPECT_EQ(item->SavePrefKey(), TypeRegistry::NameOf(*item)) << "the level is stored under the class name";

    // The registry lists classes by name, which would put a perk before the main speed
    // upgrade among the priority-0 ties; the game's creation order keeps the kinds' table.
    const std::vector<std::string_view> byName = {"AddNumberValueVaultItem", "LateTestUpgrade",
                                                  "MineEventRateOfFireUpgrade", "MultiplyChanceVaultItem",
                                                  "NumberLevelUpgrade", "RateOfFireUpgrade"};
    // Works on names alone, so the perks need not be registered for this check. Names in the table
    // follow the table, and LateTestUpgrade, which is not in it, goes to the end.
    EXPECT_EQ(UpgradesController::InCreationOrder(byName),
              (std::vector<std::string_view>{"MineEventRateOfFireUpgrade", "NumberLevelUpgrade", "RateOfFireUpgrade",
                                             "AddNumberValueVaultItem", "MultiplyChanceVaultItem", "LateTestUpgrade"}));

    // A kind registered elsewhere joins after the listed ones of its priority.
    PlatformTypeAnchor_LateTestUpgrade();
    // A second controller is needed because the first created its items when it was constructed.
    UpgradesController withLate;
    // The late kind is created last, but sorting by priority still moves it in front of the start
    // count; only among the priority-0 kinds does it stay last.
    EXPECT_EQ(Names(withLate), (std::vector<std::string>{"OfflineIncomeUpgrade", "MineEventRateOfFireUpgrade",
                                                         "RateOfFireUpgrade", "LateTestUpgrade", "NumberLevelUpgrade"}));
}

TEST_F(UpgradesControllerTest, LookUpsByKindNeverMixTheTwoSpeedUpgrades) {
    UpgradesController upgrades;
    RateOfFireUpgrade* speed = upgrades.GetUpgradeItem<RateOfFireUpgrade>();
    MineEventRateOfFireUpgrade* mine = upgrades.GetUpgradeItem<MineEventRateOfFireUpgrade>();
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(mine, nullptr);
    // Cast to the common base because the two pointer types are otherwise unrelated and cannot be
    // compared.
    EXPECT_NE(static_cast<UpgradeItemBase*>(speed), static_cast<UpgradeItemBase*>(mine));
    // A look-up accepts derived classes and returns the first match in sorted order, so asking for
    // the base gives the front item. The unregistered kind derives from LateTestUpgrade, but a
    // LateTestUpgrade is not one of it, so the answer is null even with that kind present.
    EXPECT_EQ(upgrades.GetUpgradeItem<UpgradeItemBase>(), upgrades.AllUpgradeItems().front().get());
    EXPECT_EQ(upgrades.GetUpgradeItem<UnregisteredTestUpgrade>(), nullptr);
    // For a kind the controller lacks, values come back as empty optionals, the refund is 0 and
    // the reset does nothing, so callers can tell a missing upgrade from a value of 0.
    EXPECT_FALSE(upgrades.GetUpgradeItemGameValueFloat<UnregisteredTestUpgrade>().has_value());
    EXPECT_FALSE(upgrades.GetUpgradeItemGameValueInt<UnregisteredTestUpgrade>().has_value());
    EXPECT_EQ(upgrades.CalculateRefundAndResetUpgrade<UnregisteredTestUpgrade>(), 0);
    upgrades.ResetSaveDataForUpgradeItem<UnregisteredTestUpgrade>();

    speed->SetLevel(2);
    // Dereferencing the optional is valid here because these kinds exist. Only the speed upgrade
    // was raised to level 2; the others still read the first entry of their tables.
    EXPECT_FLOAT_EQ(*upgrades.GetUpgradeItemGameValueFloat<RateOfFireUpgrade>(), 1.1f);
    EXPECT_EQ(*upgrades.GetUpgradeItemGameValueInt<NumberLevelUpgrade>(), 1);
    EXPECT_FLOAT_EQ(*upgrades.GetUpgradeItemGameValueSecondaryFloat<OfflineIncomeUpgrade>(), 1.f);
    EXPECT_EQ(*upgrades.GetUpgradeItemGameValueSecondaryInt<OfflineIncomeUpgrade>(), 1);
}

TEST_F(UpgradesControllerTest, UpgradesAreRelayedAndResetsRaiseNothing) {
    UpgradesController upgrades;
    std::vector<std::pair<std::string, int>> relayed;
    // The subscription is made once on the controller and hears every item, so listeners need not
    // subscribe to each upgrade.
    upgrades.OnItemUpgraded.Subscribe(
        [&](UpgradeItemBase* item, int level) { relayed.emplace_back(item->SavePrefKey(), level); });
    // Applies a level without any payment. Starting from 1, the two calls report 2 and then 3, the
    // level reached and not the one left.
    upgrades.GetUpgradeItem<NumberLevelUpgrade>()->ApplyUpgradeOneLevel();
    upgrades.GetUpgradeItem<NumberLevelUpgrade>()->ApplyUpgradeOneLevel();
    upgrades.GetUpgradeItem<MineEventRateOfFireUpgrade>()->ApplyUpgradeOneLevel();
    EXPECT_EQ(relayed, (std::vector<std::pair<std::string, int>>{
                           {"NumberLevelUpgrade", 2}, {"NumberLevelUpgrade", 3}, {"MineEventRateOfFireUpgrade", 2}}));

    upgrades.ResetSaveDataForUpgradeItem<NumberLevelUpgrade>();
    // The fallback of 0 tells a stored 1 from a missing entry: a reset writes the level and does
    // not delete the key.
    EXPECT_EQ(SettingsStore::GetInt("NumberLevelUpgrade", 0), 1);
    // Resetting one kind leaves the others alone, so the mine speed is still at 2 until the reset
    // of all.
    EXPECT_EQ(SettingsStore::GetInt("MineEventRateOfFireUpgrade", 0), 2);
    upgrades.ResetSaveDataForAllUpgradeItems();
    for (const auto& item : upgrades.AllUpgradeItems()) EXPECT_EQ(item->Level(), 1) << item->SavePrefKey();
    EXPECT_EQ(relayed.size(), 3u) << "resets raise no upgrade";
}

// A refund adds up the prices of the levels already paid for, from 1 to one below the current
// level, so level 1 refunds nothing. Level 6 with {20, 27, 36} continues in steps of 9 and gives
// 20 + 27 + 36 + 45 + 54 = 182. A one-entry table repeats, so 2000000000 at level 5 would be four
// times that amount and stops at the limit.
TEST_F(UpgradesControllerTest, TheRefundSumsTheTablePricesWithoutMultiplierAndSaturates) {
    UpgradesController upgrades;
    NumberLevelUpgrade& start = *upgrades.GetUpgradeItem<NumberLevelUpgrade>();
    struct Case {
        std::vector<int> Table;
        int StoredLevel;
        int Refund;
    };
    const Case cases[] = {
        {{20, 27, 36}, 1, 0},
        {{20, 27, 36}, 3, 20 + 27},
        {{20, 27, 36}, 4, 20 + 27 + 36},
        {{20, 27, 36}, 6, 20 + 27 + 36 + 45 + 54}, // continued past the table's end
        {{2000000000}, 5, 2147483646},             // saturated, never wrapped (and so never dropped)
        {{}, 5, 0},                                // a table without prices refunds nothing
    };
    for (const Case& c : cases) {
        GameConfigs::Instance->NumberLevelUpgradePriceMultiplier = c.Table;
        // Needed in every round, because the refund below puts the level back to 1.
        start.SetLevel(c.StoredLevel);
        // Must come before the refund call: this sum leaves the level as it is, whereas the next
        // call resets it, after which the sum would be 0.
        EXPECT_EQ(upgrades.CalculateCumulativePriceForUpgradeItem(start), c.Refund) << c.StoredLevel;
        EXPECT_EQ(upgrades.CalculateRefundAndResetUpgrade<NumberLevelUpgrade>(), c.Refund) << c.StoredLevel;
        EXPECT_EQ(start.Level(), 1);
    }

    // A huge stored level from bad data is mended to the highest storable level and walked
    // in bounded time.
    GameConfigs::Instance->NumberLevelUpgradePriceMultiplier = {1, 1};
    LogCapture log;
    // Written past SetLevel, as damaged data would be.
    SettingsStore::SetInt("NumberLevelUpgrade", 2000000000);
    const auto started = std::chrono::steady_clock::now();
    // Every level costs 1, so the refund is the level minus one: 999999 shows that the stored
    // level was cut to 1000000 before the sum.
    EXPECT_EQ(upgrades.CalculateRefundAndResetUpgrade<NumberLevelUpgrade>(), 999999);
    // A generous limit that a walk over a million levels meets; it guards against stepping through
    // the two billion levels first stored.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(log.Contains("NumberLevelUpgrade", LogLevel::Error));
}

} // namespace
