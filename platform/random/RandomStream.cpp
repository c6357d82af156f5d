/*
 * Turns the four 32-bit words of _s into random values: NextUInt() advances them one step, and the
 * other draws map its bits to floats, integers, points and rotations. Seed() and SetState() both
 * keep the state from becoming all zero. The number of steps a draw takes is part of the
 * repeatable sequence: Below() and the two Inside methods redraw after a rejection, while some
 * early returns take no step. Changing either shifts all later numbers of a seeded stream.
 */
#include "platform/random/RandomStream.h"

#include <chrono>
#include <cmath>
#include <random>

namespace Platform {
namespace {

// k must be 1 to 31; with 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// SplitMix64: spreads a small seed over the whole state.
uint64_t SplitMix(uint64_t& x) {
    // Advances the caller's x, so the second call in Seed() gives a different word from the first.
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t EntropySeed() {
    std::random_device device;
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The standard lets random_device be deterministic; both halves of the clock count still vary
    // the seed then.
    return device() ^ static_cast<uint32_t>(now) ^ static_cast<uint32_t>(now >> 32);
}

constexpr float TwoPi = 6.28318530717958647692f;

} // namespace

RandomStream::RandomStream() { Seed(EntropySeed()); }

RandomStream::RandomStream(uint32_t seed) { Seed(seed); }

void RandomStream::Seed(uint32_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    _s = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
          static_cast<uint32_t>(b >> 32)};
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1; // the one state xoshiro cannot leave
}

void RandomStream::SetState(const std::array<uint32_t, 4>& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0) {
        Seed(0);
        return;
    }
    _s = state;
}

uint32_t RandomStream::NextUInt() {
    // Taken from _s[1] before the state moves; t below must also be saved before _s[1] changes.
    const uint32_t result = Rotl(_s[1] * 5u, 7) * 9u;
    const uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float RandomStream::Value() {
    // 24 bits are exact in a float; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.f;
}

// Dividing by 2^24 keeps the largest result at 16777215/16777216, so an angle never reaches the
// full turn, which would duplicate 0.
float RandomStream::Half() { return static_cast<float>(NextUInt() >> 8) * (1.f / 16777216.f); }

float RandomStream::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return min;
    const float t = Value();
    if (t >= 1.f) return max;
    // Double arithmetic: max - min cannot overflow, and the result is kept inside the range.
    const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    // With swapped ends such as Range(5, -5), v runs down from 5, so the clamp needs the ends
    // sorted first.
    const double lo = min < max ? min : max, hi = min < max ? max : min;
    return static_cast<float>(v < lo ? lo : (v > hi ? hi : v));
}

uint32_t RandomStream::Below(uint32_t bound) {
    // Lemire's multiply-and-reject: no modulo bias.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound, always below bound, so the outer test skips the division in most
        // draws. For bound 6 it is 4: low halves under 4 are redrawn.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first because the distance can exceed int: INT_MIN to INT_MAX gives 4294967295,
    // which still fits 32 bits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

int RandomStream::RangeInclusive(int min, int max) {
    if (max < min) return min;
    const int64_t span = static_cast<int64_t>(max) - min + 1;
    // A span of 2^32 would be cut to a bound of 0, for which Below() returns 0 each time.
    if (span > 0xFFFFFFFFll) return static_cast<int>(static_cast<int64_t>(NextUInt()) + INT32_MIN); // the whole int range
    return static_cast<int>(static_cast<int64_t>(min) + Below(static_cast<uint32_t>(span)));
}

bool RandomStream::Chance(float percent) {
    // Written as a negation so that NaN also gives false.
    if (!(percent > 0.f)) return false;
    if (percent >= 100.f) return true;
    return static_cast<double>(NextUInt()) * (1.0 / 4294967296.0) < static_cast<double>(percent) / 100.0;
}

Vector3 RandomStream::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, so x, y and z take their draws in a fixed order on every
        // compiler.
        const Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.SqrMagnitude() <= 1.f) return p;
    }
}

Vector3 RandomStream::OnUnitSphere() {
    // Equal slices of height cover equal areas of a sphere, so a uniform z needs no rejection. For
    // z = 0.6 the circle's radius r is 0.8.
    const float z = Range(-1.f, 1.f);
    const float angle = Half() * TwoPi;
    const float r = std::sqrt(std::fmax(0.f, 1.f - z * z));
    return Vector3{r * std::cos(angle), r * std::sin(angle), z}.Normalized();
}

Vector2 RandomStream::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.SqrMagnitude() <= 1.f) return p;
    }
}

Quaternion RandomStream::RotationUniform() {
    // Shoemake's method: three uniform numbers to a uniform unit quaternion.
    const float u1 = Value(), u2 = Half() * TwoPi, u3 = Half() * TwoPi;
    // The squares of a and b sum to 1, which gives the quaternion unit length up to rounding.
    const float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

} // namespace Platform
