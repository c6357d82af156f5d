#pragma once
// AllocationCounter: counts heap allocations made through operator new by the test program
// that links it (operator new and delete are replaced there, through malloc and free, so the
// sanitizers still see matching pairs). A test checks that a stretch of code allocates
// nothing with Start() ... Stop(), or compares Count() before and after.
class AllocationCounter {
public:
    static void Start();  // begins a stretch
    static long Stop();   // allocations since Start()
    static long Count();  // allocations since the program started
};
