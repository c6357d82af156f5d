// The spare-wheel board: adding into the first free slot, a full board (the wheel is not left
// behind), making room by removing the lowest wheel, board wheels that never turn, merging on
// the board, the saving switch and the map-unload reset.
#include <gtest/gtest.h>

#include <string>

#include "WheelGridFixture.h"

namespace WheelGridTesting {
namespace {

class WheelBoardTest : public WheelGridTest {};

TEST_F(WheelBoardTest, WheelsFillTheFirstFreeSlotAndAFullBoardTakesNoMore) {
    Build(3, 2, 3);
    EXPECT_TRUE(_board->IsEveryBoardSlotEmpty());
    EXPECT_EQ(_board->GetHighestWheelItemLevel(), -1);
    PutOnBoard(2);
    PutOnBoard(5);
    EXPECT_EQ(BoardText(), "110#2_5");
    BoardSlot(0).DestroyActiveWheelItem();
    EXPECT_EQ(_board->GetEmptyBoardSlotControllerIndex(), 0);
    PutOnBoard(1);
    EXPECT_EQ(BoardLayout(), "1 5 -");
    PutOnBoard(3);
    EXPECT_EQ(BoardLayout(), "1 5 3");
    EXPECT_EQ(_board->EmptyBoardSlotCount(), 0);
    EXPECT_FALSE(_board->HasEmptyBoardSlotController());
    EXPECT_EQ(_board->GetHighestWheelItemLevel(), 5);
    Frames(1);
    ASSERT_EQ(LiveWheels(), 3);

    // No slot for it: the caller learns it and the wheel is gone, not left at the stage's origin.
    WheelItem* extra = _manager->CreateWheelItem(4, false);
    const int changed = _boardChanged;
    EXPECT_FALSE(_board->AddNewWheelToBoard(extra, true));
    EXPECT_EQ(_boardChanged, changed);
    Frames(1);
    EXPECT_EQ(LiveWheels(), 3);
    EXPECT_EQ(BoardText(), "110#1_5_3");
}

TEST_F(WheelBoardTest, MakingRoomRemovesTheFirstLowestWheelOnlyWhenFull) {
    Build(3, 2, 4);
    for (int level : {3, 1, 1, 2}) PutOnBoard(level);
    const int changed = _boardChanged;
    _board->ForceEmptySlotWithRemovingLowest();
    EXPECT_EQ(BoardLayout(), "3 - 1 2");
    EXPECT_EQ(_boardChanged, changed); // no event, no save: the following add saves
    EXPECT_EQ(BoardText(), "110#3_1_1_2");
    _board->ForceEmptySlotWithRemovingLowest();
    EXPECT_EQ(BoardLayout(), "3 - 1 2");
    PutOnBoard(6);
    EXPECT_EQ(BoardText(), "110#3_6_1_2");
}

TEST_F(WheelBoardTest, BoardWheelsNeverTurnAndNeverCount) {
    Build(3, 2, 2);
    Put(1, 0, 0);
    Put(2, 1, 0);
    Frames(1);
    ASSERT_EQ(Speeds(0), "50 -50 .");
    // A turning wheel dragged onto the board stops there.
    EXPECT_EQ(Drop(Slot(1, 0), BoardSlot(1)), DragResult::EmptyPosition);
    EXPECT_EQ(BoardSlot(1).ActiveWheelItem->TurnSpeed, 0.f);
    Frames(1);
    EXPECT_EQ(_grid->CalculateTotalTurningWheelValueByRow(0), 1);
    EXPECT_EQ(BoardText(), "110#2");
    EXPECT_EQ(GridText(), "110#1?0*0");
    const float rotation = BoardSlot(1).ActiveWheelItem->GetTransform().Rotation().z;
    Frames(20);
    EXPECT_EQ(BoardSlot(1).ActiveWheelItem->GetTransform().Rotation().z, rotation);
}

TEST_F(WheelBoardTest, EqualWheelsMergeOnTheBoardAndFromTheBoardIntoTheGrid) {
    Build(3, 2, 3);
    PutOnBoard(3);
    PutOnBoard(3);
    PutOnBoard(4);
    EXPECT_EQ(Drop(BoardSlot(0), BoardSlot(1)), DragResult::Merge);
    EXPECT_EQ(BoardLayout(), "- 4 4");
    EXPECT_EQ(BoardText(), "110#4_4");
    Put(4, 0, 0);
    EXPECT_EQ(Drop(BoardSlot(2), Slot(0, 0)), DragResult::Merge);
    EXPECT_EQ(BoardLayout(), "- 4 -");
    EXPECT_EQ(Row(0), "5 - -");
    EXPECT_EQ(BoardText(), "110#4");
    EXPECT_EQ(GridText(), "110#5?0*0");
    Frames(1);
    EXPECT_EQ(LiveWheels(), 2);
}

TEST_F(WheelBoardTest, SavingSwitchAndUnload) {
    Build(3, 2, 3);
    PutOnBoard(2);
    _board->SetSaveDisabledState(true);
    const int changed = _boardChanged;
    PutOnBoard(3);
    EXPECT_EQ(BoardText(), "110#2");
    EXPECT_GT(_boardChanged, changed);
    _board->SetSaveDisabledState(false);
    EXPECT_EQ(BoardText(), "110#2_3");

    const int before = _boardChanged;
    _board->UnloadLevel();
    EXPECT_EQ(BoardText(), "");
    EXPECT_TRUE(_board->IsEveryBoardSlotEmpty());
    EXPECT_EQ(_boardChanged, before);
    Frames(1);
    EXPECT_EQ(LiveWheels(), 0);
}

} // namespace
} // namespace WheelGridTesting
