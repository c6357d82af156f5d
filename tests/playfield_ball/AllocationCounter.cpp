/*
 * Replaces the global operator new and delete so that each plain or array allocation adds one to a
 * shared atomic counter, while an AddressSanitizer build replaces nothing and reports 0 with
 * IsCounting() false.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The sanitizers bring their own operator new; counting is left to the normal build there.
#if defined(__SANITIZE_ADDRESS__)
bool AllocationCounter::IsCounting() { return false; }
uint64_t AllocationCounter::Count() { return 0; }
#else
namespace {
std::atomic<uint64_t> g_allocations{0};
}

bool AllocationCounter::IsCounting() { return true; }
uint64_t AllocationCounter::Count() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the next line would take for exhausted memory and throw.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array counts once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
