#pragma once
// Counts heap allocations made through operator new between Start() and Stop(). The
// binary that links AllocationCounter.cpp has its operator new and delete replaced.
namespace AllocationCounter {
void Start();
// The number of allocations since Start().
long Stop();
} // namespace AllocationCounter
