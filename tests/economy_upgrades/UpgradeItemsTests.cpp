// The upgrade items: levels from the settings store, table prices and values continued past
// their end, the money and gold prices with the map's multipliers (single-precision product,
// halves to even), the saturations, the texts with their wallets' icons, and purchases
// through the game manager.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "economy/upgrades/NumberLevelUpgrade.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "stages/mine/MineLiveEventManager.h"
#include "tests/support/GameManagerFixture.h"

using namespace Platform;

namespace {

// The largest int marks a price that cannot be paid. Computed prices stop at 2147483646, one
// below, so a very high price and this marker never coincide.
constexpr int Unbuyable = 2147483647;

// Gives the items small tables of different lengths, so that reading inside a table, continuing
// past its end and repeating a single entry can each be checked. The items keep no tables or
// levels of their own: tests change GameConfigs::Instance or the settings store and see the effect
// on the next call.
class UpgradeItemsTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        // Starts from default values after the base set-up, so the tables below are the only ones
        // these tests rely on.
        config = GameConfigs();
        config.NumberLevelUpgradePriceMultiplier = {10, 25};
        config.NumberLevelUpgradeMultipliers = {1, 2, 3};
        // A single entry on purpose: it has no last step to continue with, so every level costs
        // 125.
        config.RateOfFireUpgradePriceMultiplier = {125};
        config.RateOfFireUpgradeGoldPriceMultiplier = {5, 7};
        config.RateOfFireUpgradeMultipliers = {1.f, 1.5f};
        // Caps the speed value, whose table would otherwise go on rising by 0.5 a level.
        config.FaucetMaxAnimatorSpeed = 3.f;
        config.OfflineIncomeUpgradePriceMultiplier = {150};
        config.OfflineIncomePercentageUpgradeMultipliers = {2.5f, 3.5f};
        config.OfflineIncomeMaxEarnableAmountUpgradeMultipliers = {1.f, 4.f};
        config.MineEventRateOfFireUpgradePriceMultiplier = {50, 75};
        config.MineEventRateOfFireUpgradeMultipliers = {1.f, 1.25f};
        config.Initialize();
    }
    void TearDown() override {
        GameManagerFixture::TearDown();
        // The gold wallet goes after the base tear-down, because the manager made by MakeManager
        // only holds a plain pointer to it.
        _gold.reset();
    }
    // A game manager with its money wallet and a gold wallet, not started.
    GameManager& MakeManager(float moneyMultiplier, float goldMultiplier) {
        // The manager owns its money wallet but only borrows the gold one, which the fixture
        // keeps. Call this at most once in a test: a second call would destroy the gold wallet the
        // first manager still points to. The 0 and 2 passed as third arguments match the sprite
        // numbers in the money and gold price texts.
        SceneObject* object = SceneObject::Create("GameManager");
        GameManager* manager = object->AddComponent<GameManager>();
        manager->PlayerWallet = std::make_unique<PlayerWallet>("PlayerCurrencyAmount", 0, 0, true);
        _gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        manager->GoldWallet = _gold.get();
        manager->SoftCurrencyMultiplierForLevel = moneyMultiplier;
        manager->GoldCurrencyMultiplierForLevel = goldMultiplier;
        return *manager;
    }
    std::unique_ptr<PlayerWallet> _gold;
};

TEST_F(UpgradeItemsTest, TheKindsAnswerTheirNamesKeysAndStoredLevels) {
    // Name, Key and StoreKey are separate columns because they differ: the two speed upgrades
    // share a name but have their own keys, and levels are stored under the third one. Items are
    // held as base references, so the calls go through the virtual interface.
    struct Kind {
        const UpgradeItemBase& Item;
        const char* Name;
        const char* Key;
        const char* StoreKey;
        int Priority;
    };
    RateOfFireUpgrade speed;
    NumberLevelUpgrade start;
    OfflineIncomeUpgrade offline;
    MineEventRateOfFireUpgrade mine;
    const Kind kinds[] = {
        {speed, "Speed", "Speed", "RateOfFireUpgrade", 0},
        {start, "Start Count", "StartCount", "NumberLevelUpgrade", 1},
        {offline, "Offline Income", "OfflineIncome", "OfflineIncomeUpgrade", -1},
        {mine, "Speed", "MineEventSpeed", "MineEventRateOfFireUpgrade", 0},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.StoreKey);
        EXPECT_EQ(k.Item.Name(), k.Name);
        EXPECT_EQ(k.Item.Key(), k.Key);
        EXPECT_EQ(k.Item.SavePrefKey(), k.StoreKey);
        EXPECT_EQ(k.Item.Priority(), k.Priority);
        EXPECT_EQ(k.Item.Level(), 1) << "nothing stored";
        // Written straight to the store, past the item, to show that an item already in use holds
        // no cached level.
        SettingsStore::SetInt(k.StoreKey, 4);
        EXPECT_EQ(k.Item.Level(), 4) << "the level is read from the store on every access";
    }
    // The kinds without a gold table have a negative gold price.
    EXPECT_EQ(start.GoldPrice(), -1);
    EXPECT_EQ(offline.GoldPrice(), -1);
    EXPECT_EQ(mine.GetGoldPriceForLevel(1), -1);
    // The level is an argument here, so the 4 stored by the loop has no influence: level 2 reads
    // the second gold entry.
    EXPECT_EQ(speed.GetGoldPriceForLevel(2), 7);
}

TEST_F(UpgradeItemsTest, TablesContinueInAStraightLinePastTheirEnd) {
    NumberLevelUpgrade start; // prices {10, 25}, values {1, 2, 3}
    RateOfFireUpgrade speed;  // price {125}, values {1, 1.5} capped at 3
    // Expected values come from the last step of each table. The start price rises by 25 - 10 =
    // 15, so level 3 costs 40 and level 9 costs 25 + 7 x 15 = 130. The speed value rises by 0.5
    // and reaches 3 at level 5; level 9 would give 1.5 + 7 x 0.5 = 5 and is held at the cap of 3.
    struct Case {
        int Level;
        int StartPrice;
        float StartValue;
        int SpeedPrice;
        float SpeedValue;
    };
    const Case cases[] = {
        {1, 10, 1.f, 125, 1.f},  {2, 25, 2.f, 125, 1.5f}, {3, 40, 3.f, 125, 2.f},
        {4, 55, 4.f, 125, 2.5f}, {5, 70, 5.f, 125, 3.f},  {9, 130, 9.f, 125, 3.f}, // capped at the spouts' top speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        EXPECT_EQ(start.GetPriceForLevel(c.Level), c.StartPrice);
        EXPECT_FLOAT_EQ(start.GetGameValueForLevel(c.Level), c.StartValue);
        EXPECT_EQ(speed.GetPriceForLevel(c.Level), c.SpeedPrice) << "a one-entry table repeats its entry";
        EXPECT_FLOAT_EQ(speed.GetGameValueForLevel(c.Level), c.SpeedValue);
    }
    // An integer continuation past the 32-bit range saturates instead of wrapping.
    GameConfigs::Instance->NumberLevelUpgradePriceMultiplier = {2000000000, 2100000000};
    // The step is 100000000, so level 5 would cost 2100000000 + 3 x 100000000 = 2400000000, beyond
    // an int. The result stops one below the largest int and so is not mistaken for the unbuyable
    // marker.
    EXPECT_EQ(start.GetPriceForLevel(5), 2147483646);
}

TEST_F(UpgradeItemsTest, PricesRoundTheSinglePrecisionProductHalfToEven) {
    // The multiplier 1.1f is slightly above 1.1. In double precision 135 x 1.1f stays a little
    // over 148.5 and would round to 149; in single precision the excess is lost, the product is
    // exactly 148.5 and the even neighbour is 148. Changing the type of the product would
    // therefore change prices by one.
    struct Case {
        int TablePrice;
        float Multiplier;
        int Expected;
    };
    const Case cases[] = {
        {125, 1.f, 125},
        {125, 1.1f, 138},           // 137.5 to the even neighbour
        {135, 1.1f, 148},           // 148.5 in single precision, to the even neighbour
        {125, 1.2f, 150},
        {2000000000, 1.3f, 2147483646}, // saturated
        {-1, 1.1f, -1},             // no gold price stays negative
        {Unbuyable, 1.f, Unbuyable},   // a price the table cannot give stays unbuyable
        {100, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // Negative prices and the unbuyable marker pass through unscaled, since multiplying them would
    // turn a signal into an ordinary amount. A multiplier that is not a number gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeItemBase::ScaledPrice(c.TablePrice, c.Multiplier), c.Expected)
            << c.TablePrice << " x " << c.Multiplier;

    // Through the items, with the map's money and gold multipliers.
    MakeManager(1.1f, 1.2f);
    RateOfFireUpgrade speed;
    // 125 x 1.1 is the tie 137.5, and 138 is its even neighbour.
    EXPECT_EQ(speed.Price(), 138);
    GameConfigs::Instance->RateOfFireUpgradePriceMultiplier = {135};
    EXPECT_EQ(speed.Price(), 148);
    EXPECT_EQ(speed.GoldPrice(), 6) << "5 x 1.2";
    // A temporary item is enough, because everything it answers comes from the configuration, the
    // store and the manager.
    EXPECT_EQ(NumberLevelUpgrade().GoldPrice(), -1);
}

TEST_F(UpgradeItemsTest, IntegerValuesRoundHalfToEvenAndSaturate) {
    // Both halves go to the even side: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would
    // give 3 for the first, so the pair tells the two rules apart.
    OfflineIncomeUpgrade offline; // values {2.5, 3.5}, secondary {1, 4}
    EXPECT_FLOAT_EQ(offline.GameValueFloat(), 2.5f);
    EXPECT_EQ(offline.GameValueInt(), 2);
    EXPECT_EQ(offline.GameValueSecondaryInt(), 1);
    offline.SetLevel(2);
    EXPECT_EQ(offline.GameValueInt(), 4);
    EXPECT_FLOAT_EQ(offline.GameValueSecondaryFloat(), 4.f);
    // The item is still at level 2, but a one-entry table repeats its entry, so 3.0e9 is the value
    // read. It does not fit an int and stops at the same limit as the prices.
    GameConfigs::Instance->OfflineIncomePercentageUpgradeMultipliers = {3.0e9f};
    EXPECT_EQ(offline.GameValueInt(), 2147483646);
    GameConfigs::Instance->OfflineIncomePercentageUpgradeMultipliers = {std::numeric_limits<float>::quiet_NaN()};
    EXPECT_EQ(offline.GameValueInt(), 0);
}

TEST_F(UpgradeItemsTest, BadStoredLevelsAndEmptyTablesAreSaidAndNeverFree) {
    NumberLevelUpgrade start;
    {
        // The inner block ends this capture before the second one starts, so the error about the
        // stored level is not counted with the errors about the empty tables.
        LogCapture log;
        SettingsStore::SetInt("NumberLevelUpgrade", -7);
        // Reading the level also repairs it: -7 is reported, replaced by 1 in the store and
        // answered as 1.
        EXPECT_EQ(start.Level(), 1);
        EXPECT_TRUE(log.Contains("NumberLevelUpgrade", LogLevel::Error));
        EXPECT_EQ(SettingsStore::GetInt("NumberLevelUpgrade", 0), 1) << "mended in the store, so it is said once";
    }
    GameManager& manager = MakeManager(1.f, 1.f);
    GameConfigs::Instance->NumberLevelUpgradePriceMultiplier.clear();
    GameConfigs::Instance->NumberLevelUpgradeMultipliers.clear();
    LogCapture log;
    // The first Price call reports the empty price table, the value call reports the empty value
    // table, and the second Price call adds nothing, which makes two errors.
    EXPECT_EQ(start.Price(), Unbuyable);
    EXPECT_FLOAT_EQ(start.GameValueFloat(), 1.f) << "balls keep starting at 1";
    EXPECT_EQ(start.Price(), Unbuyable);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "one line per empty table";
    // The richest possible wallet holds exactly as much as the unbuyable marker. A plain
    // comparison of balance and price would let the purchase through, so the refusal must come
    // from the marker itself.
    manager.PlayerWallet->SetExactCurrency(2147483647);
    EXPECT_FALSE(manager.TryUpgradeItem(start, manager.PlayerWallet.get(), false, false)) << "never a free level";
    EXPECT_EQ(start.Level(), 1);
}

TEST_F(UpgradeItemsTest, PurchasesPayTheirWalletAndOnlyThenApplyALevel) {
    // In the TryUpgradeItem calls below, the first flag makes an advertisement pay and the second
    // makes the gold wallet pay. With both false the price is taken from the wallet that is passed
    // in.
    GameManager& manager = MakeManager(1.f, 1.f);
    RateOfFireUpgrade speed;
    std::vector<int> levels;
    // Collects the level reached by each successful purchase; refused ones must leave no entry,
    // which the check on levels further down relies on.
    speed.OnUpgraded.Subscribe([&](UpgradeItemBase* item, int level) {
        EXPECT_EQ(item, &speed);
        levels.push_back(level);
    });
    std::vector<std::string> sources;
    manager.PlayerWallet->OnCurrencyChanged.Subscribe(
        [&](int, int, const std::string& source, auto, auto) { sources.push_back(source); });

    manager.PlayerWallet->SetExactCurrency(124);
    EXPECT_FALSE(manager.TryUpgradeItem(speed, manager.PlayerWallet.get(), false, false)) << "one short";
    manager.PlayerWallet->SetExactCurrency(125);
    EXPECT_TRUE(manager.TryUpgradeItem(speed, manager.PlayerWallet.get(), false, false)) << "exactly the price";
    EXPECT_EQ(manager.PlayerWallet->CurrencyAmount(), 0);
    // Only the purchase appears. Neither SetExactCurrency call nor the refused attempt raised a
    // change, and the payment carries the item's label as its source.
    EXPECT_EQ(sources, (std::vector<std::string>{"Speed"}));

    // Gold: the level's gold price, then a level; one gold short changes nothing.
    _gold->SetExactCurrency(7);
    // The speed upgrade is at level 2 by now, so its gold price is the second entry, 7. The money
    // wallet is still passed, but the last flag sends the bill to the gold wallet.
    EXPECT_TRUE(manager.TryUpgradeItem(speed, manager.PlayerWallet.get(), false, true));
    EXPECT_EQ(_gold->CurrencyAmount(), 0);
    EXPECT_FALSE(manager.TryUpgradeItem(speed, manager.PlayerWallet.get(), false, true));
    // 2 from the money purchase and 3 from the gold one; the two refusals added nothing.
    EXPECT_EQ(levels, (std::vector<int>{2, 3}));

    // A kind without a gold price is never bought with gold.
    NumberLevelUpgrade start;
    // With a gold price of -1 any balance would count as enough, so 1000 gold shows that a
    // negative price is refused outright and not compared.
    _gold->SetExactCurrency(1000);
    EXPECT_FALSE(manager.TryUpgradeItem(start, manager.PlayerWallet.get(), false, true));
    EXPECT_EQ(_gold->CurrencyAmount(), 1000);
    EXPECT_EQ(start.Level(), 1);

    // An advertisement pays: a level for nothing.
    EXPECT_TRUE(manager.TryUpgradeItem(start, manager.PlayerWallet.get(), true, false));
    EXPECT_EQ(start.Level(), 2);
    // Resetting writes level 1 back, so the item ends as if it had never been upgraded.
    start.ResetSaveData();
    EXPECT_EQ(start.Level(), 1);
}

TEST_F(UpgradeItemsTest, PriceTextsCarryTheirWalletsIcons) {
    MineEventRateOfFireUpgrade mine;
    RateOfFireUpgrade speed;
    // The money icon is available even before a game manager exists, while the mine price has to
    // wait for the wallet of its event.
    EXPECT_EQ(speed.PriceText(), "125 <sprite=0>");
    EXPECT_EQ(mine.PriceText(), "50") << "no mine wallet yet: the plain amount";
    MakeManager(1.f, 1.f);
    // Takes an amount, not a level: 1500 is shortened to 1.5k whatever the item costs.
    EXPECT_EQ(speed.GetPriceText(1500), "1.5k <sprite=0>");
    EXPECT_EQ(speed.GoldPriceText(), "5 <sprite=2>");
    SceneObject* event = SceneObject::Create("MineEvent");
    auto* manager = event->AddComponent<MineLiveEventManager>();
    // Initializing the event manager creates the mine wallet, and from then on the same item shows
    // its icon without being told.
    manager->Initialize(nullptr);
    ASSERT_NE(manager->PlayerWallet(), nullptr);
    EXPECT_EQ(mine.PriceText(), "50 <sprite=1>") << "the mine wallet's icon";
}

} // namespace
