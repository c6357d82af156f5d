// The game's catalogue: counts from the tuning tables, the bundles' bumper and wheel offers
// following the highest levels, the grants of each kind through the purchase manager, the
// delayed start-up with the reapply of owned products, and the edge cases of ids and tables.
#include "tests/economy_shop/ShopTestFixture.h"

namespace ShopTesting {
namespace {

TEST(GameIAPProductKinds, CountTextIsKiloTextForCurrenciesAndNoneForPieces) {
    struct Case {
        int Count;
        const char* Text;
    };
    GoldIAPProduct gold;
    MoneyIAPProduct money;
    BumperIAPProduct bumper;
    WheelIAPProduct wheel;
    for (const Case& c : {Case{200, "200"}, Case{2500, "2.5k"}, Case{1000, "1k"}}) {
        gold.SetOverrideCount(c.Count);
        money.SetOverrideCount(c.Count);
        EXPECT_EQ(gold.CountText(), c.Text);
        EXPECT_EQ(money.CountText(), c.Text);
        EXPECT_EQ(gold.Count(), c.Count);
    }
    bumper.SetOverrideCount(5);
    wheel.SetOverrideCount(5);
    EXPECT_EQ(bumper.CountText(), "");
    EXPECT_EQ(wheel.CountText(), "");
}

TEST_F(ShopTest, PacksAndBundleCurrenciesTakeTheirTablesAndASeventhBundleContinuesThem) {
    AddBundle("gmw"); // bundle 7: past the end of every table
    Start();
    ASSERT_EQ(catalogue->goldProducts.size(), 3u);
    EXPECT_EQ(catalogue->goldProducts[0]->Count(), 200);
    EXPECT_EQ(catalogue->goldProducts[1]->Count(), 500);
    EXPECT_EQ(catalogue->goldProducts[2]->Count(), 2500);
    EXPECT_EQ(catalogue->goldProducts[2]->CountText(), "2.5k");
    ASSERT_EQ(catalogue->bundleProducts.size(), 7u);
    const int gold[] = {100, 200, 300, 400, 500, 600, 700};
    for (int id = 1; id <= 7; ++id)
        EXPECT_EQ(Sub<GoldIAPProduct>(id)->Count(), gold[id - 1]) << "bundle " << id;
    EXPECT_EQ(Sub<MoneyIAPProduct>(1)->Count(), 1000);
    EXPECT_EQ(Sub<MoneyIAPProduct>(2)->Count(), 2000);
    EXPECT_EQ(Sub<MoneyIAPProduct>(7)->Count(), 0);
    // No wheel yet (highest -1): bundle 5 max(4, -1 + 2), bundle 7 continues flat at 4 and 2.
    EXPECT_EQ(Sub<WheelIAPProduct>(5)->WheelOfferLevel, 4);
    EXPECT_EQ(Sub<WheelIAPProduct>(7)->WheelOfferLevel, 4);
    EXPECT_EQ(Sub<WheelIAPProduct>(5)->WheelPowerString, "4");
    // The sub-products and the no-ads product are no shop products of their own.
    EXPECT_TRUE(catalogue->bumperProducts.empty());
    EXPECT_TRUE(catalogue->wheelProducts.empty());
}

TEST_F(ShopTest, BundleBumperOffersFollowTheHighestLevelOfTheirOperation) {
    services.Highest[Add] = 3;
    services.Highest[Mul] = 7;
    Start();
    struct Case {
        int Bundle;
        MathOperationType Operation;
        int Level;
    };
    // "O", "O", "+" are Addition, "*" Multiplication; min levels 0, 0, 4, 4, -, 4 and extras 0, 0, 2, 2, -, 2.
    for (const Case& c : {Case{1, Add, 3}, Case{2, Add, 3}, Case{3, Add, 5}, Case{4, Mul, 9}, Case{6, Mul, 9}}) {
        const BumperIAPProduct* bumper = Sub<BumperIAPProduct>(c.Bundle);
        EXPECT_EQ(bumper->BumperOperationType, c.Operation) << "bundle " << c.Bundle;
        EXPECT_EQ(bumper->BumperOfferLevel, c.Level) << "bundle " << c.Bundle;
        EXPECT_EQ(bumper->BumperOperationString, GameplayController::GetOperationString(c.Operation, c.Level));
    }
    // An Addition event recomputes the Multiplication bumpers too; each changed offer says so once.
    std::vector<std::string> updated;
    for (int id : {1, 4, 6})
        Sub<BumperIAPProduct>(id)->OnOfferUpdated.Subscribe(
            [&updated, id](BumperIAPProduct*) { updated.push_back("bundle " + std::to_string(id)); });
    services.Highest[Mul] = 1;
    controller->OnHighestLevelChanged.Raise(Add, 3);
    EXPECT_EQ(Sub<BumperIAPProduct>(4)->BumperOfferLevel, 4); // max(4, 1 + 2)
    EXPECT_EQ(Sub<BumperIAPProduct>(6)->BumperOfferLevel, 4);
    EXPECT_EQ(updated, (std::vector<std::string>{"bundle 4", "bundle 6"})); // bundle 1 unchanged: no event
}

TEST_F(ShopTest, WheelOffersFollowTheWheelStagesHighestLevel) {
    Start();
    WheelIAPProduct* wheel = Sub<WheelIAPProduct>(6);
    int updates = 0;
    wheel->OnOfferUpdated.Subscribe([&updates](WheelIAPProduct*) { ++updates; });
    wheelBoard->AddNewWheelToBoard(wheels->CreateWheelItem(5, false), true);
    wheels->OnHighestLevelChanged.Raise(5);
    EXPECT_EQ(wheel->WheelOfferLevel, 7); // max(4, 5 + 2)
    EXPECT_EQ(wheel->WheelPowerString, "7");
    const Platform::Color colour = wheels->GetMainColorForWheelLevel(7);
    EXPECT_EQ(wheel->WheelPowerColor.r, colour.r);
    EXPECT_EQ(wheel->WheelPowerColor.a, colour.a);
    EXPECT_EQ(updates, 1);
}

TEST(GameIAPManagerOperations, StarIsMultiplicationAnyOtherTextAdditionAndAMissingEntryAnErrorLine) {
    GameConfigs configs;
    configs.ShopBundleBumperOperationTypes = {"O", "+", "*", "x", ""};
    configs.Initialize();
    std::vector<std::string> errors;
    const int sink = Platform::Log::AddSink([&errors](Platform::LogLevel level, const std::string& message) {
        if (level == Platform::LogLevel::Error) errors.push_back(message);
    });
    const MathOperationType expected[] = {Add, Add, Mul, Add, Add};
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(GameIAPManager::BundleBumperOperation(b), expected[b]) << b;
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(GameIAPManager::BundleBumperOperation(5), Add);
    EXPECT_EQ(GameIAPManager::BundleBumperOperation(-1), Add);
    EXPECT_EQ(errors.size(), 2u);
    Platform::Log::RemoveSink(sink);
    GameConfigs::Instance = nullptr;
}

TEST_F(ShopTest, BundleIDsOutsideOneToTheCountGiveNoBundle) {
    Start();
    EXPECT_EQ(catalogue->GetBundleWithID(1), bundles[0].get());
    EXPECT_EQ(catalogue->GetBundleWithID(6), bundles[5].get());
    for (int id : {0, -1, 7, 1000})
        EXPECT_EQ(catalogue->GetBundleWithID(id), nullptr) << id;
}

TEST_F(ShopTest, TheSecondGoldPackAdds500GoldFromTheShop) {
    Start();
    Buy(*goldPacks[1]);
    ASSERT_EQ(goldChanges.size(), 1u);
    EXPECT_EQ(goldChanges[0].Added, 500);
    EXPECT_EQ(goldChanges[0].Source, "Shop");
    EXPECT_EQ(applied, std::vector<std::string>{"gold_pack_2"});
    // A consumable is bought again and again.
    Buy(*goldPacks[1]);
    EXPECT_EQ(goldChanges.size(), 2u);
}

TEST_F(ShopTest, ABundleGrantsEachSubProductInOrderWithALogLineEach) {
    services.Highest[Mul] = 1;
    Start();
    // A full board: the bought piece replaces the lowest Addition piece.
    for (int level : {3, 1, 2, 4, 5, 6})
        board->CreateDraggableNumber(Add, level, false);
    wheelBoard->AddNewWheelToBoard(wheels->CreateWheelItem(2, false), true);
    Buy(*bundles[5]); // gold 600, Multiplication bumper level max(4, 1 + 2), wheel max(4, 2 + 2)
    EXPECT_EQ(applied, (std::vector<std::string>{"bundle_6_gold", "bundle_6_bumper", "bundle_6_wheel"}));
    ASSERT_EQ(goldChanges.size(), 1u);
    EXPECT_EQ(goldChanges[0].Added, 600);
    EXPECT_EQ(goldChanges[0].Source, "Shop");
    EXPECT_EQ(BoardLayout(), "+3 *4 +2 +4 +5 +6");
    EXPECT_EQ(WheelBoardLevels(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(moneyChanges.empty());

    Buy(*bundles[0]); // gold 100, money 1000, Addition bumper at the highest Addition (neutral: -1 -> 0)
    ASSERT_EQ(moneyChanges.size(), 1u);
    EXPECT_EQ(moneyChanges[0].Added, 1000);
    EXPECT_EQ(moneyChanges[0].Source, "Shop");
    EXPECT_EQ(BoardLayout(), "+3 *4 +0 +4 +5 +6"); // the lowest Addition piece (+2) made room
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopTest, AFailedPurchaseGrantsAndLogsNothingHere) {
    Start();
    Buy(*bundles[0], false);
    Buy(*goldPacks[0], false);
    EXPECT_TRUE(goldChanges.empty());
    EXPECT_TRUE(moneyChanges.empty());
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(BoardLayout(), "- - - - - -");
}

TEST_F(ShopTest, ABumperBoughtBeforeAnyOfferGetsItsBundlesOfferThenNeverANonePiece) {
    services.Highest[Mul] = 7;
    Start(false); // no map: the bundles' bumpers have no offer yet
    ASSERT_EQ(Sub<BumperIAPProduct>(4)->BumperOperationType, MathOperationType::None);
    // The store finishes a purchase by itself (approved later, nothing waiting), not a restore.
    store->PurchaseResult("bundle_4", false, true, "");
    EXPECT_EQ(applied, (std::vector<std::string>{"bundle_4_gold", "bundle_4_bumper"}));
    EXPECT_EQ(BoardLayout(), "*9 - - - - -");
    EXPECT_EQ(goldChanges.size(), 1u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShopTest, ARestoredConsumableIsNotGrantedAgain) {
    Start();
    store->PurchaseResult("gold_pack_1", true, true, "");
    EXPECT_TRUE(goldChanges.empty());
    EXPECT_TRUE(applied.empty());
    // A restored non-consumable only writes its line (its effect is the marketing library's).
    store->PurchaseResult("no_ads", true, true, "");
    EXPECT_EQ(applied, std::vector<std::string>{"no_ads"});
}

TEST_F(ShopTest, TheStartUpWaitsOneSecondAndTheStoreThenReappliesOnlyOwnedNonConsumables) {
    Platform::SettingsStore::SetInt("IAPPurchase_no_ads", 1);
    Platform::SettingsStore::SetInt("IAPPurchase_gold_pack_1", 1);
    auto late = std::make_unique<ScriptedStore>();
    late->ReadyAtOnce = false;
    ScriptedStore* lateStore = late.get();
    Start(true, true, std::move(late));
    int initialized = 0;
    catalogue->OnInitialized.Subscribe([&initialized] { ++initialized; });
    Frames(90);
    EXPECT_FALSE(catalogue->IsInitialized()); // 1.5 s: still waiting for the store
    lateStore->BecomeReady();
    Frames(2);
    EXPECT_TRUE(catalogue->IsInitialized());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(applied, std::vector<std::string>{"no_ads"});
    EXPECT_TRUE(goldChanges.empty());
}

TEST_F(ShopTest, TheStartUpStandsStillWhileGameTimeIsStopped) {
    Start();
    Platform::Time::SetTimeScale(0.f);
    Frames(120);
    EXPECT_FALSE(catalogue->IsInitialized());
    Platform::Time::SetTimeScale(1.f);
    Frames(62);
    EXPECT_TRUE(catalogue->IsInitialized());
}

TEST_F(ShopTest, AWheelBoughtWithAFullSpareBoardReplacesTheLowestWheel) {
    Start();
    const int slots = static_cast<int>(wheelBoard->boardSlotControllers.size());
    ASSERT_GT(slots, 1);
    for (int i = 0; i < slots; ++i)
        wheelBoard->AddNewWheelToBoard(wheels->CreateWheelItem(i == 1 ? 1 : 3, false), true);
    catalogue->GiveWheelProduct(0); // no level 0 wheel: the first level
    std::vector<int> expected(static_cast<size_t>(slots), 3);
    expected[1] = 1;
    EXPECT_EQ(WheelBoardLevels(), expected);
    catalogue->GiveWheelProduct(6);
    expected[1] = 6;
    EXPECT_EQ(WheelBoardLevels(), expected);
}

} // namespace
} // namespace ShopTesting

namespace ShopTesting {
namespace {

// The shipped configuration with the game's kinds registered: three packs and six bundles in
// shop order, each holding the kinds its row of the tuning tables gives counts and levels to.
TEST(ShippedCatalogue, ReadsThePacksAndBundlesByKind) {
    std::vector<std::string> errors;
    const int sink = Platform::Log::AddSink([&errors](Platform::LogLevel level, const std::string& message) {
        if (level == Platform::LogLevel::Error) errors.push_back(message);
    });
    GameIAPManager::RegisterProductTypes();
    KaltroGames::Marketing::MarketingConfigs marketing;
    ASSERT_TRUE(
        KaltroGames::Marketing::MarketingConfigs::LoadFromFile(marketing, GAME_DATA_DIR "/MarketingConfigs.json"));
    Platform::SceneObject* object = Platform::SceneObject::Create("Catalogue");
    auto* catalogue = object->AddComponent<GameIAPManager>();
    catalogue->FillProductListsFromConfigs(marketing);
    EXPECT_EQ(catalogue->goldProducts.size(), 3u);
    ASSERT_EQ(catalogue->bundleProducts.size(), 6u);
    const char* kinds[] = {"gmb", "gmb", "gb", "gb", "gw", "gbw"};
    for (size_t b = 0; b < 6; ++b) {
        std::string held;
        for (const auto& sub : catalogue->bundleProducts[b]->OwnSubProducts()) {
            if (dynamic_cast<GoldIAPProduct*>(sub.get()))
                held += 'g';
            else if (dynamic_cast<MoneyIAPProduct*>(sub.get()))
                held += 'm';
            else if (dynamic_cast<BumperIAPProduct*>(sub.get()))
                held += 'b';
            else if (dynamic_cast<WheelIAPProduct*>(sub.get()))
                held += 'w';
            else
                held += '?';
        }
        EXPECT_EQ(held, kinds[b]) << "bundle " << b + 1;
        EXPECT_FALSE(catalogue->bundleProducts[b]->IconName().empty());
        EXPECT_GT(catalogue->bundleProducts[b]->OriginalUSDPrice(), 0.f);
    }
    EXPECT_TRUE(catalogue->bumperProducts.empty());
    EXPECT_TRUE(catalogue->wheelProducts.empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
    Platform::Log::RemoveSink(sink);
    Platform::Scene::Clear(true);
}

} // namespace
} // namespace ShopTesting

namespace ShopTesting {
namespace {

TEST_F(ShopTest, TheFirstOfferAtLevelZeroStillWritesItsTextAndIsAnnounced) {
    // Level 0 is the lowest piece and also the starting level: the starting texts ("+16", "X")
    // belong to no level and must not stay on the cards.
    BumperIAPProduct bumper;
    int bumperUpdates = 0;
    bumper.OnOfferUpdated.Subscribe(&bumper, [&](BumperIAPProduct*) { ++bumperUpdates; });
    bumper.SetBumperOperationType(MathOperationType::Addition);
    bumper.SetBumperProductOfferLevel(0);
    EXPECT_EQ(bumper.BumperOperationString, GameplayController::GetOperationString(MathOperationType::Addition, 0));
    EXPECT_NE(bumper.BumperOperationString, "+16");
    EXPECT_EQ(bumperUpdates, 1);
    bumper.SetBumperProductOfferLevel(0);
    EXPECT_EQ(bumperUpdates, 1) << "an equal level afterwards changes nothing";

    WheelIAPProduct wheel;
    int wheelUpdates = 0;
    wheel.OnOfferUpdated.Subscribe(&wheel, [&](WheelIAPProduct*) { ++wheelUpdates; });
    wheel.SetWheelProductOfferLevel(0, nullptr);
    EXPECT_EQ(wheel.WheelPowerString,
              std::to_string(Kaltro::Tallix::WheelSystem::WheelSystemManager::GetWheelNumberFromLevel(0)));
    EXPECT_EQ(wheelUpdates, 1);
    wheel.SetWheelProductOfferLevel(0, nullptr);
    EXPECT_EQ(wheelUpdates, 1);
}

TEST_F(ShopTest, BumperOffersWaitForAMapAndTheEndOfTheStartUpBringsThemUpToIt) {
    services.Highest[Mul] = 7;
    Start(false);
    EXPECT_EQ(Sub<BumperIAPProduct>(4)->BumperOperationType, MathOperationType::None);
    levels->CurrentLevelInstanceAsLevel = Platform::SceneObject::Create("Map")->AddComponent<Level>();
    Frames(62);
    ASSERT_TRUE(catalogue->IsInitialized());
    EXPECT_EQ(Sub<BumperIAPProduct>(4)->BumperOperationType, Mul);
    EXPECT_EQ(Sub<BumperIAPProduct>(4)->BumperOfferLevel, 9);
}

} // namespace
} // namespace ShopTesting
