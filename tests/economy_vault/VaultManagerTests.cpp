// The vault manager: unlocking the next perk in list order at a price that grows with the count
// acquired, upgrades for gold at the perk's money price times the map's money multiplier up to
// the maximum level, refusals that leave gold and the store alone, relays and analytics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/vault/MultiplyChanceVaultItem.h"
#include "economy/vault/SideRewardedMoneyVaultItem.h"
#include "economy/vault/VaultManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/GameManagerFixture.h"

using namespace Platform;

namespace {

// Each test builds its own VaultManager on the gold wallet prepared here, then drives unlocks or
// upgrades and compares the balance, the perks' stored state, the raised events and the captured
// log. Config, wallet and game manager are wired together first, and a test that needs other
// tables edits config before it constructs its vault. The vault is a local of the test body, so it
// is gone before TearDown releases the wallet it was given.
class VaultManagerTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        config = GameConfigs();
        // Two entries are enough to show both the table and its continuation: the last step, 250 -
        // 100 = 150, is added again for each further unlock.
        config.VaultNewUnlockPriceList = {100, 250};
        config.MultiplyChanceVaultItemPriceList = {125, 150};
        config.MultiplyChanceVaultItemExtraChance = {5};
        config.Initialize();
        gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        GameManager* manager = SceneObject::Create("GameManager")->AddComponent<GameManager>();
        manager->gameConfigs = &config;
        // The manager gets a plain pointer while the fixture keeps ownership, so the wallet has to
        // outlive the manager.
        manager->GoldWallet = gold.get();
        manager->SoftCurrencyMultiplierForLevel = 1.f;
        KaltroGames::Marketing::MarketingManager::Initialize(); // analytics as log lines
    }
    void TearDown() override {
        // The base teardown runs while the wallet still exists; releasing the wallet first would
        // leave the manager's pointer dangling.
        GameManagerFixture::TearDown();
        gold.reset();
    }
    std::unique_ptr<PlayerWallet> gold;
};

TEST_F(VaultManagerTest, UnlocksFollowTheListOrderAtPricesThatContinuePastTheTable) {
    VaultManager vault(gold.get());
    std::vector<std::string> acquired;
    // Records each event as key plus sign, so the one comparison after the loop checks order,
    // direction and that no unlock raised twice.
    vault.OnItemAcquiredStateChanged.Subscribe(
        [&](VaultItemBase* item, bool isAcquired) { acquired.push_back(std::string(item->Key()) + (isAcquired ? "+" : "-")); });
    gold->AddCurrency(1500, "Test");
    LogCapture log;
    // 100 and 250 come from the table, then 250 + 150 = 400 and 400 + 150 = 550.
    const int expectedPrices[] = {100, 250, 400, 550};
    int spent = 0;
    for (int price : expectedPrices) {
        // The price is read before the unlock, because a successful unlock raises the acquired
        // count and with it the price.
        EXPECT_EQ(vault.PriceForNewUnlock(), price);
        ASSERT_TRUE(vault.UnlockNewVaultItem());
        spent += price;
        EXPECT_EQ(gold->CurrencyAmount(), 1500 - spent);
    }
    EXPECT_EQ(acquired, (std::vector<std::string>{"MultiplyChanceVaultItem+", "SideRewardedMoneyVaultItem+",
                                                   "GoldOreDropChanceVaultItem+", "AddNumberValueVaultItem+"}));
    EXPECT_EQ(vault.AcquiredVaultItemCount(), 4);
    EXPECT_EQ(vault.LockedVaultItemCount(), 6);
    EXPECT_TRUE(log.Contains("Send event request for vault_item_unlocked"));
    EXPECT_TRUE(log.Contains("MultiplyChanceVaultItem"));

    // Too little gold: nothing stored, nothing raised, nothing sent.
    log.Clear();
    // The four unlocks cost 1300 of the 1500 gold, so 200 is left against a fifth price of 550 +
    // 150 = 700.
    EXPECT_EQ(vault.PriceForNewUnlock(), 700);
    EXPECT_FALSE(vault.UnlockNewVaultItem());
    EXPECT_EQ(gold->CurrencyAmount(), 200);
    EXPECT_EQ(acquired.size(), 4u);
    EXPECT_FALSE(log.Contains("vault_item_unlocked"));
}

TEST_F(VaultManagerTest, WithEveryPerkAcquiredNothingIsUnlockable) {
    VaultManager vault(gold.get());
    // Marking the perks directly bypasses the vault's payment, so the large balance added next
    // stays whole and lack of gold cannot explain the refusal.
    for (const auto& item : vault.AllVaultItems()) item->SetAsAcquired();
    gold->AddCurrency(100000, "Test");
    EXPECT_TRUE(vault.IsAllUnlocked());
    EXPECT_EQ(vault.GetNextUnlockableVaultItem(), nullptr);
    EXPECT_FALSE(vault.UnlockNewVaultItem());
    EXPECT_EQ(gold->CurrencyAmount(), 100000);
}

TEST_F(VaultManagerTest, AnEmptyUnlockPriceListUnlocksNothing) {
    config.VaultNewUnlockPriceList.clear();
    VaultManager vault(gold.get());
    gold->AddCurrency(1000, "Test");
    LogCapture log;
    EXPECT_FALSE(vault.UnlockNewVaultItem());
    EXPECT_EQ(gold->CurrencyAmount(), 1000) << "never a free unlock";
    EXPECT_EQ(vault.AcquiredVaultItemCount(), 0);
    // FirstUnlockPrice still returns a value without a list, and it must be one that 1000 gold
    // does not cover.
    EXPECT_FALSE(gold->IsFundsEnough(vault.FirstUnlockPrice())) << "the vault never shows as affordable";
    EXPECT_TRUE(log.Contains("VaultNewUnlockPriceList is empty", LogLevel::Error));
}

TEST_F(VaultManagerTest, UpgradesPayTheMoneyPriceTimesTheMapMultiplierInGold) {
    GameManager::Instance->SoftCurrencyMultiplierForLevel = 1.2f; // the third map with the default table
    GameManager::Instance->GoldCurrencyMultiplierForLevel = 3.f;  // not used by the vault
    VaultManager vault(gold.get());
    auto* abacus = vault.GetVaultItem<MultiplyChanceVaultItem>();
    ASSERT_NE(abacus, nullptr);
    abacus->SetAsAcquired();
    std::vector<int> levels;
    vault.OnItemUpgraded.Subscribe([&](VaultItemBase*, int level) { levels.push_back(level); });
    gold->AddCurrency(500, "Test");
    std::string source;
    // Subscribed after the deposit, so the source seen below can only come from the upgrade's
    // payment.
    gold->OnCurrencyChanged.Subscribe([&](int32_t, int32_t, const std::string& s, auto, auto) { source = s; });
    LogCapture log;
    EXPECT_EQ(abacus->Price(), 150) << "125 x 1.2";
    ASSERT_TRUE(vault.TryUpgradeVaultItem(abacus));
    // 500 - 150 = 350; the gold multiplier of 3 would have asked 375 instead.
    EXPECT_EQ(gold->CurrencyAmount(), 350);
    EXPECT_EQ(abacus->Level(), 2);
    EXPECT_EQ(levels, std::vector<int>{2});
    EXPECT_TRUE(log.Contains("Send event request for vault_item_upgraded"));
    EXPECT_EQ(source, "Vault_MultiplyChanceVaultItem_Upgrade");
}

TEST_F(VaultManagerTest, AnUpgradeAtTheMaximumLevelIsRefusedWithoutTouchingGold) {
    config.SideRewardedMoneyVaultItemMaxLevel = 3;
    config.SideRewardedMoneyVaultItemPriceList = {10};
    VaultManager vault(gold.get());
    auto* briefcase = vault.GetVaultItem<SideRewardedMoneyVaultItem>();
    briefcase->SetAsAcquired();
    // Writes the level straight to the store under the perk's key; Level() reads it back from
    // there, so no upgrades have to be bought to get near the maximum.
    SettingsStore::SetInt("SideRewardedMoneyVaultItem", 2);
    gold->AddCurrency(100, "Test");
    EXPECT_TRUE(vault.TryUpgradeVaultItem(briefcase)) << "MaxLevel - 1 reaches MaxLevel";
    EXPECT_EQ(briefcase->Level(), 3);
    EXPECT_TRUE(briefcase->MaxLevelReached());
    // 90 gold still covers the price of 10, so only the level can cause this refusal.
    EXPECT_FALSE(vault.TryUpgradeVaultItem(briefcase));
    EXPECT_EQ(gold->CurrencyAmount(), 90);
    EXPECT_EQ(briefcase->Level(), 3);
    EXPECT_FALSE(vault.TryUpgradeVaultItem(nullptr));

    // Too little gold: refused, nothing stored.
    SettingsStore::SetInt("SideRewardedMoneyVaultItem", 1);
    gold->ResetCurrencyAmount();
    EXPECT_FALSE(vault.TryUpgradeVaultItem(briefcase));
    EXPECT_EQ(briefcase->Level(), 1);
}

TEST_F(VaultManagerTest, ResettingLevelsKeepsEveryAcquiredFlag) {
    VaultManager vault(gold.get());
    for (const auto& item : vault.AllVaultItems()) {
        item->SetAsAcquired();
        // Any level other than 1 would do; it makes a reset visible and shows which perks were
        // left alone.
        item->SetLevel(5);
    }
    vault.ResetSaveDataForItem<MultiplyChanceVaultItem>();
    EXPECT_EQ(vault.GetVaultItem<MultiplyChanceVaultItem>()->Level(), 1);
    EXPECT_EQ(vault.GetVaultItem<SideRewardedMoneyVaultItem>()->Level(), 5);
    vault.ResetSaveDataForAllItems();
    for (const auto& item : vault.AllVaultItems()) {
        // A reset returns to level 1, not 0, and leaves the separately kept acquired flag as it
        // was.
        EXPECT_EQ(item->Level(), 1);
        EXPECT_TRUE(item->IsAcquired());
    }
}

} // namespace
