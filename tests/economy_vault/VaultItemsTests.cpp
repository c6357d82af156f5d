// The vault perks: names, keys and stored keys of the ten kinds, values that are 0 until a perk
// is acquired, tables read at level - 1 and continued, and the detail popup's texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/vault/AddNumberValueVaultItem.h"
#include "economy/vault/AddWheelValueVaultItem.h"
#include "economy/vault/GoldOreDropChanceVaultItem.h"
#include "economy/vault/MultiplyChanceVaultItem.h"
#include "economy/vault/OfflineEarningAmountVaultItem.h"
#include "economy/vault/OfflineEarningHourVaultItem.h"
#include "economy/vault/SideRewardedAutotapVaultItem.h"
#include "economy/vault/SideRewardedMoneyVaultItem.h"
#include "economy/vault/SideRewardedSpeedVaultItem.h"
#include "economy/vault/SideRewardedStartCountVaultItem.h"
#include "economy/vault/VaultManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/GameManagerFixture.h"

using namespace Platform;

namespace {

// Two entries per perk table are enough to tell level 1 from level 2 and to fix the step by which
// level 3 continues. The tables hold extras only; most popup texts add a base amount that belongs
// to the perk, such as 30 % for the multiply chance.
class VaultItemsTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        config = GameConfigs();
        config.MultiplyChanceVaultItemExtraChance = {5, 10};
        config.SideRewardedMoneyVaultItemExtraSeconds = {5, 10};
        config.GoldOreChanceVaultItemExtraChance = {1, 2};
        config.AddNumberValueVaultItemChances = {40, 130};
        config.OfflineEarningHourVaultItemExtraMinutes = {0, 30};
        config.WheelSystemWheelLevelValues = {1.f, 3.f, 9.f};
        config.AddWheelValueVaultItemChances = {25, 150};
        config.SideRewardedAutoTapVaultItemExtraSeconds = {0, 15};
        config.SideRewardedStartCountVaultItemExtraSeconds = {2, 4};
        config.OfflineEarningAmountVaultItemExtraEarnableAmounts = {1500, 2147483647};
        config.SideRewardedSpeedVaultItemExtraSeconds = {3, 6};
        config.Initialize();
    }
};

TEST_F(VaultItemsTest, TheTenPerksAnswerTheirNamesKeysAndStoredKeys) {
    // Class and Key are separate because they can differ: the seventh perk spells AutoTap in its
    // key but Autotap in its class name. Levels and the acquired flag are stored under the class
    // name, so renaming a class would lose them.
    struct Kind {
        const char* Class;
        const char* Name;
        const char* Key;
        int Priority;
    };
    const Kind kinds[] = {
        {"MultiplyChanceVaultItem", "Abacus", "MultiplyChanceVaultItem", 0},
        {"SideRewardedMoneyVaultItem", "Briefcase", "SideRewardedMoneyVaultItem", 1},
        {"GoldOreDropChanceVaultItem", "Pickaxe", "GoldOreDropChanceVaultItem", 2},
        {"AddNumberValueVaultItem", "Horse Shoe", "AddNumberValueVaultItem", 3},
        {"OfflineEarningHourVaultItem", "Hourglass", "OfflineEarningHourVaultItem", 4},
        {"AddWheelValueVaultItem", "Wrench", "AddWheelValueVaultItem", 5},
        {"SideRewardedAutotapVaultItem", "Fast Finger", "SideRewardedAutoTapVaultItem", 6},
        {"SideRewardedStartCountVaultItem", "Stonks", "SideRewardedStartCountVaultItem", 7},
        {"OfflineEarningAmountVaultItem", "Calculator", "OfflineEarningAmountVaultItem", 8},
        {"SideRewardedSpeedVaultItem", "Speedometer", "SideRewardedSpeedVaultItem", 9},
    };
    VaultManager vault(nullptr);
    // Asserted, not merely expected, because the loop indexes both lists together. The manager
    // lists the perks by priority, 0 to 9, which is the order of the table.
    ASSERT_EQ(vault.AllVaultItems().size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const Kind& k = kinds[i];
        const VaultItemBase& item = *vault.AllVaultItems()[i];
        SCOPED_TRACE(k.Class);
        EXPECT_EQ(item.Name(), k.Name);
        EXPECT_EQ(item.Key(), k.Key);
        EXPECT_EQ(item.Priority(), k.Priority);
        EXPECT_EQ(item.SavePrefKey(), k.Class) << "levels are stored under the class name";
        // The acquired flag has its own entry beside the level, which is why one can change
        // without the other.
        EXPECT_EQ(item.AcquiredSavePrefKey(), std::string(k.Class) + "_AcquiredState");
        // The set-up gives no maximum levels, so this is the default; a later test lowers it for
        // one perk.
        EXPECT_EQ(item.MaxLevel(), 10);
        EXPECT_FALSE(item.RewardedOpen());
        EXPECT_EQ(item.GetGoldPriceForLevel(1), -1) << "the vault pays the money price in gold";
    }
}

TEST_F(VaultItemsTest, ALockedPerkIsWorthNothingWhileItsTextsShowItsLevel) {
    MultiplyChanceVaultItem perk;
    // Only the level is stored, not the flag: the perk stands at level 2 and is still locked.
    SettingsStore::SetInt("MultiplyChanceVaultItem", 2);
    EXPECT_EQ(perk.GameValueFloat(), 0.f);
    EXPECT_EQ(perk.GameValueInt(), 0);
    EXPECT_EQ(perk.GetPreValueText(), "40%") << "30 + the level-2 extra of 10";
    // The table {5, 10} continues with 15 for level 3, and 30 + 15 makes 45.
    EXPECT_EQ(perk.GetPostValueText(), "45%") << "level 3 continues the table";

    int raised = 0;
    bool acquired = false;
    perk.OnAcquiredStateChanged.Subscribe([&](VaultItemBase* item, bool a) {
        ++raised;
        acquired = a;
        EXPECT_EQ(item, &perk);
    });
    // Stores the flag and raises the event once, with the perk itself and the new state.
    perk.SetAsAcquired();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(acquired);
    EXPECT_EQ(SettingsStore::GetInt("MultiplyChanceVaultItem_AcquiredState", 0), 1);
    // The game value is the bare extra of 10, while the popup shows 40 %: the base of 30 is added
    // only in the text.
    EXPECT_FLOAT_EQ(perk.GameValueFloat(), 10.f);
    EXPECT_EQ(perk.GameValueInt(), 10);

    // The second object of the kind reads the same stored level and flag.
    MultiplyChanceVaultItem other;
    // Perks of one kind share their state through the store, so an object created after the change
    // sees it, and the reset made through this one shows in the first.
    EXPECT_TRUE(other.IsAcquired());
    EXPECT_EQ(other.Level(), 2);
    other.ResetSaveData();
    EXPECT_EQ(perk.Level(), 1);
    EXPECT_TRUE(perk.IsAcquired()) << "a reset keeps the acquired flag";
}

TEST_F(VaultItemsTest, ThePopupTextsOfEveryPerk) {
    // A game manager for the kilo-formatted amount text.
    GameManager* manager = SceneObject::Create("GameManager")->AddComponent<GameManager>();
    // The manager is added by hand, so it is given the same configuration the perks read.
    manager->gameConfigs = &config;
    // With nothing stored each perk is at level 1, so Pre is the text for level 1 and Post the one
    // for level 2. The perks are still locked, which does not affect the texts.
    struct Case {
        std::unique_ptr<VaultItemBase> Item;
        std::string Pre, Post, Description, Title;
    };
    // Filled one by one because each case owns its perk through a unique pointer and can be moved
    // but not copied, which rules out an initializer list.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<MultiplyChanceVaultItem>(), "35%", "40%",
                     "<b>35%</b> chance for getting multiply bumper", "Multiply Bumper Drop Chance"});
    // A base of 10 seconds plus the extras 5 and 10.
    cases.push_back({std::make_unique<SideRewardedMoneyVaultItem>(), "15 secs", "20 secs",
                     "2x Money duration is <b>15 secs</b>", "2x Money Duration"});
    // A base of 20 % plus the extras 1 and 2.
    cases.push_back({std::make_unique<GoldOreDropChanceVaultItem>(), "21%", "22%",
                     "<b>21%</b> chance for pipe to drop gold ore", "Gold Ore Drop Chance"});
    // A factor of 40 at level 1: level 1 sure, 40 % for one more; 130 at level 2: one more step.
    cases.push_back({std::make_unique<AddNumberValueVaultItem>(), "40%", "30%",
                     "<b>40%</b> chance for getting bumper with power <b>" +
                         GameplayController::GetOperationString(MathOperationType::Addition, 1) + " or " +
                         GameplayController::GetOperationString(MathOperationType::Multiplication, 1) + "</b>",
                     "Chance"});
    // The table is in minutes and the text in hours: 720 hours plus 0 minutes, then plus 30
    // minutes, which shows as 720.5h.
    cases.push_back({std::make_unique<OfflineEarningHourVaultItem>(), "720.0h", "720.5h",
                     "Max offline earnings duration is <b>720.0h</b>", "Max Offline Income Hour"});
    // Wheels start at level 1: 25 -> the number of level 2 (3); 150 -> level 3 (9) at 50 %.
    cases.push_back({std::make_unique<AddWheelValueVaultItem>(), "25%", "50%",
                     "<b>25%</b> chance for getting wheel with power <b>3</b>", "Chance"});
    // A base of 45 seconds plus 0 and 15.
    cases.push_back({std::make_unique<SideRewardedAutotapVaultItem>(), "45 secs", "60 secs",
                     "Helper duration is <b>45 secs</b>", "Helper Duration"});
    // A base of 10 seconds plus 2 and 4.
    cases.push_back({std::make_unique<SideRewardedStartCountVaultItem>(), "12 secs", "14 secs",
                     "2x Start Count duration is <b>12 secs</b>", "2x Start Count Duration"});
    // 1500 + 0; level 2 would pass the integer range and stays at the safe limit.
    cases.push_back({std::make_unique<OfflineEarningAmountVaultItem>(), manager->KiloFormatNumber(1500),
                     manager->KiloFormatNumber(2147483646), "", "Offline Income Max Amount"});
    cases.push_back({std::make_unique<SideRewardedSpeedVaultItem>(), "13 secs", "16 secs",
                     "2x Speed duration is <b>13 secs</b>", "2x Speed Duration"});
    cases.back().Description = "2x Speed duration is <b>13 secs</b>";
    // Built from the case's own Pre text, so it is filled in after the list exists. The index 8 is
    // the offline amount perk; a case inserted before it would shift the number.
    cases[8].Description = "Max offline earnings amount is <b>" + cases[8].Pre + "</b>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item->SavePrefKey());
        EXPECT_EQ(c.Item->GetPreValueText(), c.Pre);
        EXPECT_EQ(c.Item->GetPostValueText(), c.Post);
        EXPECT_EQ(c.Item->GetDescriptionText(), c.Description);
        EXPECT_EQ(c.Item->GetUpgradeTitle(), c.Title);
    }
}

TEST_F(VaultItemsTest, AtTheMaximumLevelThePostTextStillDescribesTheNextLevel) {
    // Changed after the configuration was initialized; the perk reads the limit when asked, so
    // level 2 now counts as the maximum.
    config.SideRewardedSpeedVaultItemMaxLevel = 2;
    SideRewardedSpeedVaultItem perk;
    SettingsStore::SetInt("SideRewardedSpeedVaultItem", 2);
    EXPECT_TRUE(perk.MaxLevelReached());
    // The step in {3, 6} is 3, so level 3 has an extra of 9. The text does not look at the
    // maximum, and a caller that wants to hide it must ask MaxLevelReached.
    EXPECT_EQ(perk.GetPostValueText(), "19 secs") << "the table continues past its end: 10 + 9";
}

TEST_F(VaultItemsTest, ThePerksAreUpgradeKindsOfTheUpgradesController) {
    // Must run before the controller is constructed, since the controller creates one item for
    // each kind registered at that moment.
    RegisterVaultItemTypes();
    UpgradesController upgrades;
    std::vector<std::string> names;
    // Leaves out offline income, whose priority is -1. The three remaining upgrades and the ten
    // perks make the 13 names; NumberLevelUpgrade and SideRewardedMoneyVaultItem tie at priority 1
    // and keep their creation order.
    for (const auto& item : upgrades.AllUpgradeItems())
        if (item->Priority() >= 0) names.push_back(item->SavePrefKey());
    // Priority order with ties in the game's creation order: 13 cards in the upgrades strip.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "MineEventRateOfFireUpgrade", "RateOfFireUpgrade", "MultiplyChanceVaultItem",
                         "NumberLevelUpgrade", "SideRewardedMoneyVaultItem", "GoldOreDropChanceVaultItem",
                         "AddNumberValueVaultItem", "OfflineEarningHourVaultItem", "AddWheelValueVaultItem",
                         "SideRewardedAutotapVaultItem", "SideRewardedStartCountVaultItem",
                         "OfflineEarningAmountVaultItem", "SideRewardedSpeedVaultItem"}));
}

} // namespace
