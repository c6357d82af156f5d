#pragma once
// RandomStream: a seedable stream of pseudo-random numbers (xoshiro128**) for code that
// wants its own sequence (a level generator, a replayable drop pattern). The same seed
// gives the same numbers on every platform and compiler: no standard-library
// distributions are used, every mapping below is our own.
#include <array>
#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Platform {

class RandomStream {
public:
    // Seeded from the clock and the system's entropy source.
    RandomStream();
    explicit RandomStream(uint32_t seed);

    void Seed(uint32_t seed);
    // The whole generator state, to save a stream and carry on with it later.
    std::array<uint32_t, 4> State() const { return _s; }
    void SetState(const std::array<uint32_t, 4>& state); // an all-zero state is replaced by Seed(0)

    // 32 random bits.
    uint32_t NextUInt();
    // A float in [0, 1]; both 0 and 1 can come out (a 24-bit grid over the closed range).
    float Value();
    // A float in [min, max], both ends included; the ends may be given either way round.
    // Non-finite arguments give min.
    float Range(float min, float max);
    // An int in [min, maxExclusive); min when maxExclusive <= min. Unbiased.
    int Range(int min, int maxExclusive);
    // An int in [min, max], both ends included; min when max < min. Unbiased.
    int RangeInclusive(int min, int max);
    // True with the given chance in percent: 0 or less never, 100 or more always.
    bool Chance(float percent);

    Vector3 InsideUnitSphere();   // uniform in the ball of radius 1 (length <= 1)
    Vector3 OnUnitSphere();       // uniform on the sphere (length 1)
    Vector2 InsideUnitCircle();   // uniform in the disc of radius 1 (length <= 1)
    Quaternion RotationUniform(); // uniform over all rotations, unit length

private:
    // A uniform integer in [0, bound), bound > 0.
    uint32_t Below(uint32_t bound);
    // A float in [0, 1): 24 random bits.
    float Half();

    std::array<uint32_t, 4> _s{};
};

} // namespace Platform
