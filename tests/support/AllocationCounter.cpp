/*
 * Replaces the global operator new and delete so that each request through them raises one
 * process-wide counter before going to malloc or aligned_alloc. Start saves the counter and Stop
 * returns the growth since then, so a stretch includes what other threads allocate. Separately,
 * the thread that calls RecordStacks has the backtraces of its next allocations kept in a fixed
 * array until the wanted number is reached, and PrintStacks ends the recording and writes them
 * out.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <execinfo.h>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_stretchStart{0};

// The stacks asked for by RecordStacks: written only by the thread that asked, in place.
constexpr int StackDepth = 28;
struct Stack {
    void* Frames[StackDepth];
    int Depth = 0;
    std::size_t Size = 0;
};
Stack g_stacks[AllocationCounter::MaxStacks];
int g_stacksWanted = 0;
int g_stacksKept = 0;
// Set while a stack is being taken, so an allocation made by backtrace itself is counted but does
// not re-enter the recording.
thread_local bool t_recording = false;
thread_local bool t_recorder = false;

void Note(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!t_recorder || t_recording || g_stacksKept >= g_stacksWanted) return;
    t_recording = true;
    Stack& stack = g_stacks[g_stacksKept++];
    stack.Depth = backtrace(stack.Frames, StackDepth);
    stack.Size = size;
    t_recording = false;
}

void* Allocate(std::size_t size) {
    Note(size);
    // malloc(0) may return null, which operator new would take for a failure, so an empty request
    // asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

// aligned_alloc wants a size that is a multiple of the alignment.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note(size);
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds up: 20 bytes at alignment 16 gives 35 / 16 * 16 = 32, and an empty request takes one
    // full alignment unit.
    return std::aligned_alloc(a, (size == 0 ? a : (size + a - 1) / a * a));
}
} // namespace

void AllocationCounter::Start() { g_stretchStart = g_allocations.load(); }
long AllocationCounter::Stop() { return g_allocations.load() - g_stretchStart.load(); }
long AllocationCounter::Count() { return g_allocations.load(); }

void AllocationCounter::RecordStacks(int count) {
    // The first backtrace loads the unwinder, which allocates: done here, not in a stretch.
    void* warm[2];
    backtrace(warm, 2);
    g_stacksKept = 0;
    g_stacksWanted = count < 0 ? 0 : (count > MaxStacks ? MaxStacks : count);
    t_recorder = g_stacksWanted > 0;
}

// Resuming makes the calling thread the recorder, but only while a RecordStacks request stands;
// PrintStacks clears it.
void AllocationCounter::PauseStacks(bool paused) { t_recorder = !paused && g_stacksWanted > 0; }

int AllocationCounter::RecordedStacks() { return g_stacksKept; }

void AllocationCounter::ForgetStacksAfter(int count) {
    // Lowering the count frees the later slots for reuse: with 5 kept and count 2, the next stack
    // overwrites index 2.
    if (count >= 0 && count < g_stacksKept) g_stacksKept = count;
}

void AllocationCounter::PrintStacks(std::FILE* to) {
    const int kept = g_stacksKept;
    // Recording stops before any output, so allocations made while printing add no stacks.
    g_stacksWanted = 0;
    t_recorder = false;
    for (int i = 0; i < kept; ++i) {
        std::fprintf(to, "allocation %d (%zu bytes):\n", i + 1, g_stacks[i].Size);
        // backtrace_symbols_fd writes straight to the descriptor, so the buffered heading must go
        // out first to stay above its frames.
        std::fflush(to);
        // Skips the counter's own two frames.
        const int skip = g_stacks[i].Depth > 2 ? 2 : 0;
        backtrace_symbols_fd(g_stacks[i].Frames + skip, g_stacks[i].Depth - skip, fileno(to));
    }
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
// free accepts null and memory from both malloc and aligned_alloc, so every form of delete can
// share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
