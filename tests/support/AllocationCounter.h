#pragma once
// AllocationCounter: counts heap allocations made through operator new by the test program
// that links it (operator new and delete are replaced there, through malloc and free, so the
// sanitizers still see matching pairs). A test checks that a stretch of code allocates
// nothing with Start() ... Stop(), or compares Count() before and after. To find where
// allocations come from, RecordStacks(n) keeps the call stacks of the next n allocations (on
// this thread, without allocating) and PrintStacks writes them to standard error as the
// program's "binary(+offset)" frames, for addr2line -f -C -e binary.
#include <cstdio>

class AllocationCounter {
public:
    static void Start();  // begins a stretch
    static long Stop();   // allocations since Start()
    static long Count();  // allocations since the program started

    static constexpr int MaxStacks = 4096;
    static void RecordStacks(int count); // the next count allocations (at most MaxStacks); 0 stops
    static void PauseStacks(bool paused); // keeps what was recorded; records none meanwhile
    static int RecordedStacks();
    static void ForgetStacksAfter(int count); // drops what was recorded after the first count
    static void PrintStacks(std::FILE* to = stderr);
};
