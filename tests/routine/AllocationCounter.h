#pragma once
// AllocationCounter: counts the allocations made through operator new in this test
// program (the replacement operators live in AllocationCounter.cpp).

namespace TestAllocations {
long Count();
}
