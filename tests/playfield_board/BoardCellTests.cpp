// Merge-board cells and their manager: merging and the saves it makes, the drop rule of a
// cell, making room on a full board, the cell lookup, first-empty placement, the level
// queries and timed pieces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BoardTestFixture.h"

namespace BoardTesting {
namespace {

// Drives a real board through its cells and compares two texts: Layout, with one entry per cell
// and "-" for an empty one, and the saved text, which follows the order of the piece list instead.
// In both, "+" is an Add piece and "%" a Mul piece, followed by its level. Most tests make a
// board, load a saved text, act on a cell or the manager and read the result. A drop has two
// halves: the target cell decides and changes its own side in OnDroppedOver, and the source cell
// finishes in OnDragEnd.
TEST_F(BoardTest, MergingEqualPiecesSavesThreeTimesAndListsTheNewPieceLast) {
    MakeBoard(1, 4);
    SetSavedText("110#+0_+2_%1_+2");
    _board->LoadData();
    // The merged pieces' own flags do not carry over.
    Piece(1)->SetAsGift();
    Piece(3)->SetDestructDuration(5.f);
    Piece(3)->CanBeRecycable = false;
    std::vector<std::string> saves;
    // Subscribed after loading, so only the saves made by the merge itself are recorded.
    _board->OnBoardChanged.Subscribe([&saves] { saves.push_back(SavedText()); });

    DragResult result = DragResult::None;
    // The target does the merge on its own: its +2 goes and a +3 takes its cell, while the dragged
    // +2 still stands in cell 3. That is why the second save holds both +2 and +3.
    Cell(1).OnDroppedOver(&Cell(3), result);
    ASSERT_EQ(result, DragResult::Merge);
    Cell(3).OnDragEnd(&Cell(1)); // the source gives its piece up, as the drag layer does

    EXPECT_EQ(Layout(), "+0 +3 %1 -");
    EXPECT_EQ(saves, (std::vector<std::string>{"110#+0_%1_+2", "110#+0_%1_+2_+3", "110#+0_%1_+3"}))
        << "target's piece out, new piece in (last), source's piece out";
    const DraggableNumber* merged = Piece(1);
    EXPECT_TRUE(merged->IsSaveable && merged->CanBeDragged && merged->CanBeMerged && merged->CanBeDraggedToBoard &&
                merged->CanBeRecycable);
    EXPECT_FALSE(merged->IsGift);
    EXPECT_FALSE(merged->IsTimeDestructed());
    // Level and shown number differ: an Add piece of level 3 adds 8.
    EXPECT_EQ(merged->OperationString, "+8");
    EXPECT_EQ(_services.Sounds.back(), "merge");
}

// After is read before the source has ended its drag, so the dragged piece is still in cell 0,
// even where the target has taken a copy or merged.
struct DropCase {
    const char* Name;
    const char* Board;                                     // saved text for cells 0 (dragged) and 1 (target)
    std::function<void(BoardTest&)> Adjust = {};           // flag changes before the drop
    DragResult Expected = DragResult::None;
    const char* After = "";                                // the layout after the target's side
};

// An empty target takes a copy. A filled one merges only if operation and level match and both
// pieces are mergeable; every other pair is a swap. On a swap the target only reports the result
// and moves nothing, so "+2 +3" stays "+2 +3".
TEST_F(BoardTest, DropRuleOfACell) {
    const std::vector<DropCase> cases = {
        {"empty target takes a copy", "110#+2", {}, DragResult::EmptyPosition, "+2 +2"},
        {"equal and both mergeable", "110#+2_+2", {}, DragResult::Merge, "+2 +3"},
        {"dragged piece not mergeable", "110#+2_+2",
         [](BoardTest& t) { t.Piece(0)->CanBeMerged = false; }, DragResult::Swap, "+2 +2"},
        {"target piece not mergeable", "110#+2_+2",
         [](BoardTest& t) { t.Piece(1)->CanBeMerged = false; }, DragResult::Swap, "+2 +2"},
        {"other level", "110#+2_+3", {}, DragResult::Swap, "+2 +3"},
        {"other operation", "110#+2_%2", {}, DragResult::Swap, "+2 %2"},
        {"nothing lifted", "110#", {}, DragResult::None, "- -"},
    };
    for (const DropCase& c : cases) {
        ResetScene();
        MakeBoard(1, 2);
        SetSavedText(c.Board);
        _board->LoadData();
        // Flags can be changed only once loading has created the pieces, and must be set before
        // the drop that reads them.
        if (c.Adjust) c.Adjust(*this);
        DragResult result = DragResult::None;
        Cell(1).OnDroppedOver(&Cell(0), result);
        EXPECT_EQ(result, c.Expected) << c.Name;
        EXPECT_EQ(Layout(), c.After) << c.Name;
    }
}

TEST_F(BoardTest, EmptyCellCopiesTheDraggedPiecesFlagsAndTime) {
    MakeBoard(1, 2);
    SetSavedText("110#%1");
    _board->LoadData();
    DraggableNumber* source = Piece(0);
    source->SetAsGift();
    source->CanBeRecycable = false;
    source->SetDestructDuration(8.f);
    // The copy takes over the time left, not the full duration: 8 s less 3 s gives 5 s. Otherwise
    // moving a timed piece to another cell would restart its countdown.
    source->AdvanceDestructTimer(3.f);
    DragResult result = DragResult::None;
    Cell(1).OnDroppedOver(&Cell(0), result);
    ASSERT_EQ(result, DragResult::EmptyPosition);
    const DraggableNumber* copy = Piece(1);
    EXPECT_TRUE(copy->IsGift);
    EXPECT_FALSE(copy->CanBeRecycable);
    EXPECT_FLOAT_EQ(copy->DestructionTimeLeft(), 5.f);
    EXPECT_EQ(copy->Operation, Mul);
    EXPECT_EQ(copy->Level, 1);
    EXPECT_EQ(_services.Sounds.back(), "pin");
}

struct RoomCase {
    const char* Board;
    MathOperationType Operation;
    const char* After;
};

// The lowest piece of the given operation goes, even if another operation has a lower one: "+3 %1
// +5" with Add loses +3. With no piece of that operation the last cell is emptied whatever its
// level, so %0 goes in the second case for its place. A board with a free cell is left as it is.
TEST_F(BoardTest, MakingRoomRemovesTheLowestOfTheOperationElseTheLastCell) {
    const std::vector<RoomCase> cases = {
        {"110#+3_%1_+5", Add, "- %1 +5"},
        {"110#%1_%2_%0", Add, "%1 %2 -"},
        {"110#+2_+1_+1", Add, "+2 - +1"}, // the first on ties
        {"110#%1_+0_%1", Mul, "- +0 %1"},
        {"110#+0_%0_+1", Mul, "+0 - +1"},
        {"110#+3_+1", Add, "+3 +1 -"}, // not full: nothing
    };
    for (const RoomCase& c : cases) {
        ResetScene();
        MakeBoard(1, 3);
        SetSavedText(c.Board);
        _board->LoadData();
        _board->ForceEmptySlotWithRemovingLowest(c.Operation);
        EXPECT_EQ(Layout(), c.After) << c.Board;
        // Filled cells and the piece list are kept separately, so a removal must update both; a
        // piece left in the list would still be there to be saved.
        EXPECT_EQ(_board->ActiveDraggableNumbers.size(), static_cast<size_t>(_board->GetActiveBoardSlotCount()))
            << c.Board << ": the removed piece left the list";
    }
}

TEST_F(BoardTest, CellsAreNumberedAndNewPiecesTakeTheLowestEmptyCell) {
    MakeBoard(3, 5);
    ASSERT_EQ(_board->CellCount(), 15) << "3 rows of 5 without a configured size";
    EXPECT_EQ(_board->GetBoardSlotControllerAtIndex(14), _board->boardSlotControllers.back().Get());
    EXPECT_EQ(_board->GetBoardSlotControllerAtIndex(14)->SlotIndex, 14);
    EXPECT_EQ(_board->GetBoardSlotControllerAtIndex(15), nullptr);
    EXPECT_EQ(_board->GetBoardSlotControllerAtIndex(-1), nullptr);

    SetSavedText("110#+0_+1_+2");
    _board->LoadData();
    // Opens a gap in the middle, so the next piece goes into cell 1 rather than after the last
    // one. In the saved text it still comes last, because it joined the list last.
    Cell(1).DestroyActiveDraggableObject();
    EXPECT_EQ(_board->GetEmptyBoardSlotControllerSlotIndex(), 1);
    ASSERT_NE(_board->CreateDraggableNumber(Mul, 4, false), nullptr);
    EXPECT_EQ(Layout().substr(0, 11), "+0 %4 +2 - ");
    EXPECT_EQ(SavedText(), "110#+0_+2_%4");
    EXPECT_EQ(_board->EmptyBoardSlotControllerCount(), 12);

    // Three cells are filled by now, so twelve more pieces fill all fifteen. From then on the
    // empty index is -1 and creating returns null without changing the saved text.
    for (int i = 3; i < 15; ++i) _board->CreateDraggableNumber(Add, 0, false);
    EXPECT_FALSE(_board->HasEmptyBoardSlotController());
    EXPECT_EQ(_board->GetEmptyBoardSlotControllerSlotIndex(), -1);
    const std::string full = SavedText();
    EXPECT_EQ(_board->CreateDraggableNumber(Add, 5, false), nullptr) << "a full board takes nothing";
    EXPECT_EQ(SavedText(), full);

    ResetScene();
    MakeBoard(0, 0);
    EXPECT_EQ(_board->GetBoardSlotControllerAtIndex(0), nullptr) << "no cells";
}

TEST_F(BoardTest, LevelQueriesCountGiftsOnlyForTheLowest) {
    MakeBoard(1, 5);
    // With no matching piece the highest level is -1 and the lowest is 100, so callers must treat
    // these values as "none" and not as levels.
    EXPECT_EQ(_board->GetHighestItemLevelForOperation(Add), -1);
    EXPECT_EQ(_board->GetLowestItemLevelForOperation(Add), 100);
    _board->CreateDraggableNumber(Add, 0, true);
    _board->CreateDraggableNumber(Add, 2, false);
    // The highest Add level on the board, but it cannot be dragged, so the highest query passes
    // over it and answers 2. It still fills a cell and counts among the four.
    _board->CreateDraggableNumber(Add, 6, false)->CanBeDragged = false;
    _board->CreateDraggableNumber(Mul, 3, false);
    EXPECT_TRUE(Piece(0)->IsGift);
    EXPECT_EQ(_board->GetHighestItemLevelForOperation(Add), 2) << "gift and undraggable pieces left out";
    EXPECT_EQ(_board->GetLowestItemLevelForOperation(Add), 0) << "the gift counts";
    EXPECT_EQ(_board->GetHighestItemLevelForOperation(Mul), 3);
    EXPECT_EQ(_board->GetLowestItemLevelForOperation(Mul), 3);
    EXPECT_EQ(_board->GetActiveBoardSlotCount(), 4);
}

TEST_F(BoardTest, TimedPieceVanishesWithoutTouchingTheSavedBoardAndWaitsWhileLifted) {
    MakeBoard(1, 2);
    SetSavedText("110#+1");
    _board->LoadData();
    auto* cell = static_cast<BoardSlotController*>(&Cell(1));
    int vanished = 0;
    cell->OnTimedBumperDestructed.Subscribe([&vanished] { ++vanished; });
    // The callback sets the flags while the piece is being created, before a save could write it.
    // Set afterwards, they would come too late to keep the piece out of the saved text.
    cell->CreateDraggableNumber(Mul, 0, [](DraggableNumber& p) {
        p.SetProperties(false, true, true, true, true);
        p.SetDestructDuration(0.5f);
    });
    EXPECT_EQ(SavedText(), "110#+1") << "an unsaveable piece is not saved";

    cell->OnDragStart();
    // More frames than the 40 that end the countdown below, so a piece still there shows that
    // lifting it stopped the timer.
    Frames(60);
    EXPECT_TRUE(cell->IsFull()) << "lifted, its countdown stands still";
    // Dropped on no cell, the piece stays where it was and its countdown runs again.
    cell->OnDragEnd(nullptr);
    Frames(40);
    EXPECT_FALSE(cell->IsFull());
    EXPECT_EQ(vanished, 1);
    EXPECT_EQ(SavedText(), "110#+1");
    EXPECT_EQ(Layout(), "+1 -");
}

TEST_F(BoardTest, PieceShowsItsLabelAndColourAndRevealsFromNothing) {
    MakeBoard(1, 2);
    DraggableNumber* add = _board->CreateDraggableNumber(Add, 3, false);
    DraggableNumber* mul = _board->CreateDraggableNumber(Mul, 1, false);
    EXPECT_EQ(add->numberText->GetText(), "+8");
    EXPECT_FLOAT_EQ(add->Number, 8.f);
    EXPECT_EQ(mul->numberText->GetText(), mul->GetOperationString());
    EXPECT_FLOAT_EQ(mul->Number, 2.f);
    EXPECT_NE(add->BackgroundImage->GetColor(), mul->BackgroundImage->GetColor()) << "coloured by operation";

    // Only the alpha changes to 0.25; the red channel still matches the colour of the operation.
    mul->SetBackgroundImageSprite(Platform::Sprite{}, 0.25f);
    EXPECT_FLOAT_EQ(mul->BackgroundImage->GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(mul->BackgroundImage->GetColor().r, DraggableNumber::BackgroundColorFor(Mul, false).r);
    mul->SetVisibilityOfVisualLabel(false);
    EXPECT_FALSE(mul->numberText->Object().ActiveSelf());

    // The scale is 0 at once, before a frame has run, so the piece is never seen at full size
    // first. Thirty frames later it is back at 1 and the reveal has ended.
    add->StartRevealTween();
    EXPECT_FLOAT_EQ(add->canvasGroup->GetTransform().LocalScale().x, 0.f);
    Frames(30);
    EXPECT_FLOAT_EQ(add->canvasGroup->GetTransform().LocalScale().x, 1.f);
    EXPECT_FALSE(add->IsRevealing());
}

} // namespace
} // namespace BoardTesting
