/*
 * Implements scalar helpers that build on one another: the interpolations use Clamp01, the angle
 * functions go through DeltaAngle and Repeat, and the integer conversions end in SaturateToInt.
 * Degenerate input such as an empty range or a zero length is answered before any division. The
 * functions keep no state; SmoothDamp's velocity belongs to the caller and must be passed back on
 * each step.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float Mathf::Clamp(float value, float min, float max) {
    // NaN fails both comparisons and is returned as it came.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.f;
    // Works for a falling range too: 7.5 between 10 and 0 gives 0.25.
    return Clamp01((value - a) / (b - a));
}

float Mathf::Remap(float value, float fromMin, float fromMax, float toMin, float toMax) {
    if (fromMin == fromMax) return toMin;
    // 15 mapped from 0..10 to 100..200 gives 250, beyond the target range.
    return toMin + (value - fromMin) / (fromMax - fromMin) * (toMax - toMin);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids overshoot and rounding residue. A negative maxDelta never
    // passes this test.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.f - 2.f * t);
    return from + (to - from) * t;
}

float Mathf::Repeat(float t, float length) {
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.f) || !std::isfinite(t)) return 0.f;
    // floor rounds downwards, so negative input wraps upwards: -1 with length 360 gives 359.
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    if (r >= length) r = 0.f;
    return Clamp(r, 0.f, length);
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.f)) return 0.f;
    // One full bounce is twice the length. For t 4 and length 3 the result is 3 - |4 - 3| = 2.
    const float r = Repeat(t, length * 2.f);
    return length - std::fabs(r - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it is 340, which
    // becomes -20. An exact half turn gives 180.
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at current + d, not target, to take the short way: 350 towards 10 by 5 gives 355.
    return MoveTowards(current, current + d, maxDelta);
}

bool Mathf::Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) <= std::max(1e-6f * scale, Epsilon * 8.f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling exp.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    // Caps the distance treated as remaining, which limits the speed; the real target is kept
    // aside for the overshoot check.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target: stop on it instead.
    if ((originalTarget - current > 0.f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.f;
    }
    return output;
}

Vector3 Mathf::SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    // The offset is limited as one vector, not axis by axis.
    const Vector3 change = Vector3::ClampMagnitude(current - targetIn, maxSpeed * smoothTime);
    const Vector3 target = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never pass the target: stop on it instead.
    if (Vector3::Dot(targetIn - current, output - targetIn) > 0.f) {
        output = targetIn;
        currentVelocity = Vector3::Zero();
    }
    return output;
}

int Mathf::SaturateToInt(double value) {
    // Tested first because NaN fails both range checks and casting it to int is undefined, as is
    // casting a value out of range.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int Mathf::FloorToInt(float value) { return SaturateToInt(std::floor(static_cast<double>(value))); }
int Mathf::CeilToInt(float value) { return SaturateToInt(std::ceil(static_cast<double>(value))); }
// 2.5 gives 2 and 3.5 gives 4 in the default rounding mode.
int Mathf::RoundToInt(float value) { return SaturateToInt(std::nearbyint(static_cast<double>(value))); }

} // namespace Platform
