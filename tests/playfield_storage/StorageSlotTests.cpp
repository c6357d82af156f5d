// The storage's cells: their states and prices from the configuration, the purchases with
// money, gold and advertisements, the stored pieces across a restart and a map's end, the
// drop rule of a cell not bought and the level queries.
#include <gtest/gtest.h>

#include "StorageTestFixture.h"
#include "core/utilities/GenericUtilities.h"
#include "playfield/board/DraggableNumber.h"
#include "platform/scene/Scene.h"

namespace StorageTesting {
namespace {

// Exercises the storage's cells on their own, with a purchase service that records taps, shop
// requests and advertisement callbacks. Whatever loading depends on, such as capacity, price
// tables, multipliers and saved texts, is set before MakeLoadedStorage or a repeated LevelLoaded.
// Tests then click cells, drop pieces or reload, and read the outcome from the state letters, the
// wallets and the saved texts. In those texts the part after '#' lists bought cell indices, or
// pieces written as operation, level, '?' and cell index, joined by '_'. ResetScene lets one test
// build a second storage.
TEST_F(StorageTest, DefaultCellsAreFreeOrForMoneyOrForAnAdvertisement) {
    _purchases.SoftMultiplier = 2.5f;
    MakeLoadedStorage();
    ASSERT_EQ(_storage->CellCount(), 6);
    EXPECT_EQ(States(), "A$ARA$");
    for (int i : {0, 2, 4}) EXPECT_TRUE(StorageCell(i).IsFree) << i;
    EXPECT_EQ(AcquiredText(), "110#0_2_4");
    // Both money cells show the first price, 100 times the level's multiplier.
    EXPECT_EQ(StorageCell(1).BuyPrice, 250);
    EXPECT_EQ(StorageCell(5).BuyPrice, 250);
    EXPECT_NE(StorageCell(1).currencyBuyAmountText->GetText().find("250"), std::string::npos);

    StorageCell(1).OnClick();
    EXPECT_EQ(_money->CurrencyAmount(), 750);
    EXPECT_EQ(States(), "AAARA$");
    EXPECT_EQ(AcquiredText(), "110#0_1_2_4");
    // The price depends on how many money cells are already bought, not on the cell's position.
    // With none bought both cost 100 x 2.5 = 250; after one purchase the remaining cell moves on
    // to 1000 x 2.5 = 2500, which the 750 left in the wallet cannot pay.
    EXPECT_EQ(StorageCell(5).BuyPrice, 2500) << "the second money cell costs 1000 times the multiplier";
    EXPECT_EQ(_purchases.Taps, (std::vector<std::string>{"StorageSlotUnlock"}));

    // Not enough money: nothing changes but the reported tap.
    StorageCell(5).OnClick();
    EXPECT_EQ(_money->CurrencyAmount(), 750);
    EXPECT_EQ(StorageCell(5).GetSlotState(), SlotState::Buyable);
    EXPECT_EQ(_purchases.Taps.size(), 2u);
}

// A negative capacity behaves like zero. Price and count queries still answer without any cell,
// and the bought list is still written, with its prefix and no indices.
TEST_F(StorageTest, ACapacityBelowOneHasNoCellsAndNoPrices) {
    for (int capacity : {0, -3}) {
        SCOPED_TRACE(capacity);
        _configs.StorageCapacity = capacity;
        MakeLoadedStorage();
        EXPECT_EQ(_storage->CellCount(), 0);
        EXPECT_EQ(_storage->GetPriceAccordingToCurrencyType(0), GenericUtilities::UnbuyablePrice);
        EXPECT_EQ(_storage->GetBoughtSoftCurrencySlotCount(), 0);
        EXPECT_EQ(AcquiredText(), "110#");
        ResetScene();
    }
}

TEST_F(StorageTest, PricesSaturateAndAnUnusableTableSellsNothing) {
    // In this table 1 makes a money cell and 3 a gold cell, so each cell follows its own
    // multiplier.
    _configs.StorageSlotPurchaseTypes = {1, 3};
    _configs.StorageCapacity = 2;
    _purchases.SoftMultiplier = 1e30f;
    _purchases.GoldMultiplier = 3.f;
    MakeLoadedStorage();
    // 100 x 1e30 is far outside the int range, so the price stops at 2147483646, one below the
    // largest int.
    EXPECT_EQ(StorageCell(0).BuyPrice, 2147483646) << "saturated, never wrapped";
    EXPECT_EQ(StorageCell(1).BuyPrice, 3) << "gold: the first gold price times the gold multiplier";

    ResetScene();
    _configs.StorageSlotPurchaseAmounts = {};
    // The multiplier returns to 1 so that the empty table alone accounts for the missing price.
    // The wallet holds 1000, yet the click must neither take money nor hand over the cell.
    _purchases.SoftMultiplier = 1.f;
    MakeLoadedStorage();
    EXPECT_EQ(StorageCell(0).BuyPrice, GenericUtilities::UnbuyablePrice);
    StorageCell(0).OnClick();
    EXPECT_EQ(StorageCell(0).GetSlotState(), SlotState::Buyable) << "an empty table makes nothing free";
    EXPECT_EQ(_money->CurrencyAmount(), 1000);
}

TEST_F(StorageTest, GoldCellsBuyWithGoldOrOpenTheShop) {
    _configs.StorageSlotPurchaseTypes = {3, 3};
    _configs.StorageCapacity = 2;
    MakeLoadedStorage();
    EXPECT_EQ(States(), "GG");
    StorageCell(0).OnClick();
    EXPECT_EQ(_purchases.ShopRequests, 1) << "no gold: the shop opens";
    EXPECT_EQ(States(), "GG");
    // The first gold price is 1, so 5000 becomes 4999. The remaining cell then moves to the second
    // gold price, 1000, by the same counting as for money cells.
    _gold->SetExactCurrency(5000);
    StorageCell(0).OnClick();
    EXPECT_EQ(States(), "AG");
    EXPECT_EQ(_gold->CurrencyAmount(), 4999);
    EXPECT_EQ(StorageCell(1).BuyPrice, 1000) << "the second gold cell takes the next gold price";
}

// The recorded callbacks stay in PendingAds after they are run and across ResetScene, so the
// indices keep rising: 0 is skipped, 1 is rewarded, 2 arrives after a map change and 3 after the
// cell is destroyed.
TEST_F(StorageTest, AnAdvertisementCellAsksOnceAndGrantsOnlyToItsOwnMap) {
    MakeLoadedStorage();
    StorageSlotController& cell = StorageCell(3);
    cell.OnClick();
    cell.OnClick();
    ASSERT_EQ(_purchases.PendingAds.size(), 1u) << "a second press while one is pending asks for nothing";
    EXPECT_TRUE(cell.IsRewardedPurchasePending());

    // Skipped: nothing granted, and the next press asks again.
    _purchases.PendingAds[0](false);
    EXPECT_EQ(cell.GetSlotState(), SlotState::Buyable);
    cell.OnClick();
    ASSERT_EQ(_purchases.PendingAds.size(), 2u);
    _purchases.PendingAds[1](true);
    EXPECT_EQ(cell.GetSlotState(), SlotState::Acquired);
    EXPECT_EQ(AcquiredText(), "110#0_2_3_4");

    // A reward arriving after the map was unloaded grants nothing on the next map.
    ResetScene();
    MakeLoadedStorage();
    StorageCell(3).OnClick();
    ASSERT_EQ(_purchases.PendingAds.size(), 3u);
    // Unloading and loading again keeps the same cell object but ends the request's claim on it,
    // so being alive is not enough for a cell to accept a reward.
    _storage->UnloadLevel();
    _storage->LevelLoaded();
    _purchases.PendingAds[2](true);
    EXPECT_EQ(StorageCell(3).GetSlotState(), SlotState::Buyable);
    EXPECT_EQ(AcquiredText(), "110#0_2_4");

    // And after the cell itself is gone, it touches nothing at all.
    StorageCell(3).OnClick();
    ASSERT_EQ(_purchases.PendingAds.size(), 4u);
    Platform::Scene::Clear(false);
    Frame();
    // The store is emptied last, after the scene has gone and a frame has run, so that any text
    // found afterwards could only come from the late callback. From here on only the static text
    // helpers are used, because _storage no longer points to a live object.
    Platform::SettingsStore::DeleteAll();
    _purchases.PendingAds[3](true);
    EXPECT_EQ(AcquiredText(), "<absent>");
}

TEST_F(StorageTest, ABoughtCellIsNotLostByPlayButByTheMapStartsList) {
    MakeLoadedStorage();
    StorageCell(1).OnClick();
    ASSERT_EQ(StorageCell(1).GetSlotState(), SlotState::Acquired);
    // An acquired cell refuses to go back to Buyable through a state change; only the loading
    // below, which reads the bought list afresh, puts it up for sale again.
    StorageCell(1).ChangeSlotState(SlotState::Buyable, false);
    EXPECT_EQ(StorageCell(1).GetSlotState(), SlotState::Acquired);
    // The bought list no longer names it (another map, no transfer): for sale again.
    SetAcquiredText("");
    _storage->LevelLoaded();
    EXPECT_EQ(States(), "A$ARA$");
}

TEST_F(StorageTest, StoredPiecesSurviveARestartAndBuyTheirCells) {
    // The pieces are listed out of cell order (0, 4, 1) on purpose for the rewrite check. Cells 0
    // and 4 are free anyway, while cell 1 costs money and is absent from the bought list, so its
    // piece alone must make it acquired.
    SetStoredText("110#+3?0_%1?4_+2?1");
    MakeLoadedStorage();
    EXPECT_EQ(States(), "AAARA$") << "a piece found in a cell for sale buys it";
    EXPECT_EQ(AcquiredText(), "110#0_1_2_4");
    ASSERT_NE(StorageCell(1).ActiveDraggableObject.Get(), nullptr);
    EXPECT_EQ(StoredText(), "110#+3?0_+2?1_%1?4") << "written again in cell order";
    EXPECT_EQ(StorageCell(5).BuyPrice, 1000) << "a money cell bought by a found piece counts as bought";

    // A second show on the same map places nothing twice.
    _storage->LevelLoaded();
    EXPECT_EQ(StoredText(), "110#+3?0_+2?1_%1?4");

    // The map's end: the pieces go unsaved.
    _storage->UnloadLevel();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(StorageCell(i).ActiveDraggableObject.Get(), nullptr);
    // The text must outlast the emptied cells: if clearing them were saved, the next load would
    // find no pieces to restore.
    EXPECT_EQ(StoredText(), "110#+3?0_+2?1_%1?4");
}

TEST_F(StorageTest, OnlyABoughtCellTakesAndLiftsPieces) {
    MakeLoadedStorage();
    MakeBoard(1, 2);
    Cell(0).CreateDraggableNumber(Add, 2);
    // Starts as Merge so that the refused drop has to write None itself; a result left untouched
    // would fail the check.
    DragResult result = DragResult::Merge;
    StorageCell(1).OnDroppedOver(&Cell(0), result);
    EXPECT_EQ(result, DragResult::None);
    EXPECT_EQ(StorageCell(1).ActiveDraggableObject.Get(), nullptr);

    StorageCell(0).OnDroppedOver(&Cell(0), result);
    EXPECT_EQ(result, DragResult::EmptyPosition);
    EXPECT_EQ(StoredText(), "110#+2?0");
    EXPECT_TRUE(StorageCell(0).IsDraggable());
    // Merging in the storage: one level up, saved.
    StorageCell(0).OnDroppedOver(&Cell(0), result);
    EXPECT_EQ(result, DragResult::Merge);
    EXPECT_EQ(StoredText(), "110#+3?0");
    // Nothing is ever thrown away from the storage.
    StorageCell(0).OnMovedToTrash();
    EXPECT_NE(StorageCell(0).ActiveDraggableObject.Get(), nullptr);
}

TEST_F(StorageTest, LevelQueriesCountDraggablePiecesAndLeaveGiftsOutOfTheHighest) {
    MakeLoadedStorage();
    EXPECT_EQ(_storage->GetHighestItemLevelForOperation(Add), StorageSlotManager::NoLevel);
    EXPECT_EQ(_storage->GetLowestItemLevelForOperation(Add), StorageSlotManager::NoLowestLevel);
    // Each piece tests one rule. The gift of level 9 must not raise the highest level above 4, and
    // the fixed piece of level 1 must not pull the lowest below 4. The collected list, in cell
    // order, keeps the gift but drops the fixed piece.
    StorageCell(0).CreateDraggableNumber(Add, 4);
    StorageCell(2).CreateDraggableNumber(Add, 9, [](DraggableNumber& p) { p.IsGift = true; });
    StorageCell(4).CreateDraggableNumber(Add, 1, [](DraggableNumber& p) { p.CanBeDragged = false; });
    EXPECT_EQ(_storage->GetHighestItemLevelForOperation(Add), 4);
    EXPECT_EQ(_storage->GetLowestItemLevelForOperation(Add), 4);
    EXPECT_EQ(_storage->GetHighestItemLevelForOperation(Mul), StorageSlotManager::NoLevel);
    std::vector<OperationSaveEntry> pieces;
    _storage->CollectDraggablePieces(pieces);
    EXPECT_EQ(pieces, (std::vector<OperationSaveEntry>{{Add, 4}, {Add, 9}}));
}

TEST_F(StorageTest, UnaffordableCellsAreDimmed) {
    _purchases.AdsReady = false;
    _money->SetExactCurrency(50);
    MakeLoadedStorage();
    // Dimming follows the wallet and the advertisement state frame by frame: 50 is short of the
    // price of 100, and after the change to 500 one more frame restores full alpha without a
    // reload or a click.
    Frame();
    EXPECT_FLOAT_EQ(StorageCell(1).currencyBuyAmountText->GetColor().a, StorageSlotController::UnavailableAlpha);
    EXPECT_FLOAT_EQ(StorageCell(3).rewardedIconImage->GetColor().a, StorageSlotController::UnavailableAlpha);
    _purchases.AdsReady = true;
    _money->SetExactCurrency(500);
    Frame();
    EXPECT_FLOAT_EQ(StorageCell(1).currencyBuyAmountText->GetColor().a, 1.f);
    EXPECT_FLOAT_EQ(StorageCell(3).rewardedIconImage->GetColor().a, 1.f);
}

} // namespace
} // namespace StorageTesting
