#pragma once
// Counts heap allocations made by this test program (operator new is replaced in
// AllocationCounter.cpp), so a test can check that a stretch of code allocates nothing.
#include <cstdint>

class AllocationCounter {
public:
    static bool IsCounting();
    static uint64_t Count();
};
