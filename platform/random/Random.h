#pragma once
// Random: the game's shared random numbers, a static front for one RandomStream.
// It starts from an unpredictable seed; Seed() makes every later number repeatable.
// See RandomStream for the exact ranges (Value and float Range include both ends,
// int Range excludes its maximum).
#include <cstdint>

#include "platform/random/RandomStream.h"

namespace Platform {

class Random {
public:
    static void Seed(uint32_t seed);
    // The shared stream itself, e.g. to save its State().
    static RandomStream& Stream();

    static uint32_t NextUInt();
    static float Value();                                 // [0, 1]
    static float Range(float min, float max);             // [min, max]
    static int Range(int min, int maxExclusive);          // [min, maxExclusive); min when empty
    static int RangeInclusive(int min, int max);          // [min, max]; min when max < min
    static bool Chance(float percent);                    // percent in 0..100
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();
    static Quaternion RotationUniform();
};

} // namespace Platform
