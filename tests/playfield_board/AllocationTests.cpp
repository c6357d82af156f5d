// The drag layer does no allocation per frame: frames with the pointer up, with the pointer
// held over nothing, and while a lifted piece follows the pointer over a cell reach no allocator.
#include <gtest/gtest.h>

#include "BoardTestFixture.h"
#include "playfield/board/DragInputPanel.h"
#include "tests/support/AllocationCounter.h"

// The sanitizers bring their own allocator; the count is taken in the plain build only.
#if defined(__SANITIZE_ADDRESS__)
#define BOARD_COUNTS_ALLOCATIONS 0
#else
#define BOARD_COUNTS_ALLOCATIONS 1
#endif

namespace BoardTesting {
namespace {

TEST_F(BoardTest, DragLayerDoesNotAllocatePerFrame) {
    if (!BOARD_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are counted without the sanitizers";
    MakeBoard();
    _board->LoadData();
    DragInputPanel* panel = DragInputPanel::Create(*_screen);
    panel->Initialize();
    panel->SetActiveState(true);
    Frame(); // pointer up: idle

    AllocationCounter::Start();
    for (int i = 0; i < 200; ++i) panel->OnFrame();
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "idle frames";

    // A press over nothing: the pick runs once in the press frame and finds nothing; the held
    // frames after it are idle again.
    Platform::Input::FeedPointer({20.f, 20.f}, true);
    Frame();
    Frame();
    ASSERT_FALSE(panel->IsDragging());
    AllocationCounter::Start();
    for (int i = 0; i < 200; ++i) panel->OnFrame();
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "held over nothing";

    Platform::Input::FeedPointer({20.f, 20.f}, false);
    Frame();
    Platform::Vector2 cell;
    Platform::RectTransform::Of(Cell(0).Object()).GetScreenPoint(cell);
    Platform::Input::FeedPointer(cell, true);
    Frame();
    Platform::Input::FeedPointer({cell.x + 30.f, cell.y + 200.f}, true);
    Frame();
    ASSERT_TRUE(panel->IsDragging());
    AllocationCounter::Start();
    for (int i = 0; i < 200; ++i) panel->OnFrame();
    EXPECT_EQ(AllocationCounter::Stop(), 0) << "dragging";
}

} // namespace
} // namespace BoardTesting
