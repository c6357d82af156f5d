#pragma once
// AllocationCounter: counts the program's allocations (operator new) while switched on, to
// check that a frame's work allocates nothing.
namespace HudTest {

class AllocationCounter {
public:
    static void Start();   // resets the count and starts counting
    static long Stop();    // stops and returns the count
};

} // namespace HudTest
