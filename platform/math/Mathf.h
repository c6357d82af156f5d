#pragma once
// Mathf: float helpers for gameplay code: clamping, interpolation, angle wrapping,
// critically damped smoothing and float-to-int conversions that saturate instead of
// overflowing. Angles are in degrees unless a name says otherwise.
#include <cstdint>
#include <limits>

#include "platform/math/Vector3.h"

namespace Platform {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float Epsilon = std::numeric_limits<float>::epsilon();

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    // Interpolation; t is clamped to [0, 1] except in LerpUnclamped.
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Maps value from [fromMin, fromMax] to [toMin, toMax] without clamping; toMin when
    // the source range is empty.
    static float Remap(float value, float fromMin, float fromMax, float toMin, float toMax);
    // Moves current towards target by at most maxDelta (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    // Interpolates from..to with ease-in and ease-out (t clamped to [0, 1]).
    static float SmoothStep(float from, float to, float t);

    // t wrapped into [0, length); 0 when length is not positive.
    static float Repeat(float t, float length);
    // t bounced back and forth in [0, length]; 0 when length is not positive.
    static float PingPong(float t, float length);
    // Shortest signed difference target - current in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // True when a and b differ by no more than a relative 1e-6 (or 8 float epsilons near 0).
    static bool Approximately(float a, float b);
    static float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }

    // Critically damped spring towards target: reaches it in about smoothTime seconds
    // without overshooting. currentVelocity is kept by the caller between calls. The
    // speed is limited to maxSpeed (Infinity for none). A deltaTime that is not positive
    // leaves everything unchanged.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    // Float to int, saturating at the int range; NaN gives 0.
    static int FloorToInt(float value);
    static int CeilToInt(float value);
    static int RoundToInt(float value); // halves round to the even neighbour
    static int SaturateToInt(double value);
};

} // namespace Platform
