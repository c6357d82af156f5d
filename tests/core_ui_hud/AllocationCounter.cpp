/*
 * Replaces the program's global operator new and delete with versions on malloc and free that
 * count allocations while a switch is on. Start and Stop work that switch, and the counter is
 * shared by all threads, so allocations made elsewhere in the meantime are counted too.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_count{0};
} // namespace

namespace {
void* Allocate(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing forms would take for a failed allocation.
    return std::malloc(size != 0 ? size : 1);
}
} // namespace

// Every plain (not over-aligned) form, so that each allocation is released by its own kind.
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace HudTest {

void AllocationCounter::Start() {
    // Reset before counting is switched on, so that an allocation from another thread in between
    // cannot be wiped out.
    g_count = 0;
    g_counting = true;
}

long AllocationCounter::Stop() {
    g_counting = false;
    return g_count.load();
}

} // namespace HudTest
