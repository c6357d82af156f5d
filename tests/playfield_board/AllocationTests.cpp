// The drag layer does no allocation per frame: frames with the pointer up, with the pointer
// held over nothing, and while a lifted piece follows the pointer over a cell reach no allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BoardTestFixture.h"
#include "playfield/board/DragInputPanel.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

// The sanitizers bring their own allocator; the count is taken in the plain build only.
#if defined(__SANITIZE_ADDRESS__)
#define BOARD_COUNTS_ALLOCATIONS 0
#else
#define BOARD_COUNTS_ALLOCATIONS 1
#endif

#if BOARD_COUNTS_ALLOCATIONS

// Replaced for the whole test program; they pair malloc and free themselves.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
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

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 200; ++i) panel->OnFrame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0) << "idle frames";

    // A press over nothing: the pick runs once in the press frame and finds nothing; the held
    // frames after it are idle again.
    Platform::Input::FeedPointer({20.f, 20.f}, true);
    Frame();
    Frame();
    ASSERT_FALSE(panel->IsDragging());
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 200; ++i) panel->OnFrame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0) << "held over nothing";

    Platform::Input::FeedPointer({20.f, 20.f}, false);
    Frame();
    Platform::Vector2 cell;
    Platform::RectTransform::Of(Cell(0).Object()).GetScreenPoint(cell);
    Platform::Input::FeedPointer(cell, true);
    Frame();
    Platform::Input::FeedPointer({cell.x + 30.f, cell.y + 200.f}, true);
    Frame();
    ASSERT_TRUE(panel->IsDragging());
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 200; ++i) panel->OnFrame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0) << "dragging";
}

} // namespace
} // namespace BoardTesting
