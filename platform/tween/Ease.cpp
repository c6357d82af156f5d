/*
 * Turns linear progress into eased progress with closed formulas, keeping no state between calls.
 * The short overload passes NaN and 0, which the full one takes as a request for the defaults. The
 * full one settles the end points first, then makes both shape parameters finite, and then picks
 * the formula, so the bounce and elastic helpers get t within [0, 1] and a positive period.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

constexpr float Pi = 3.14159265358979323846f;

// Four arcs of the same parabola, each shifted to its own centre and raised so that neighbours
// meet at 1. At t = 1 / 2.75 the first arc gives 1; the second, with t moved to -0.5 / 2.75, gives
// 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InBounce(float t) { return 1.f - OutBounce(1.f - t); }

// Phase shift of an elastic wave so that it starts at its rest value.
float ElasticShift(float& amplitude, float period) {
    // asin of a value above 1 is NaN, so a smaller amplitude is raised to 1, for the caller as
    // well. asin(1) is a quarter turn, hence period / 4.
    if (amplitude < 1.f) {
        amplitude = 1.f;
        return period / 4.f;
    }
    return period / (2.f * Pi) * std::asin(1.f / amplitude);
}

float InElastic(float t, float amplitude, float period) {
    const float s = ElasticShift(amplitude, period);
    t -= 1.f;
    return -(amplitude * std::exp2(10.f * t) * std::sin((t - s) * 2.f * Pi / period));
}

// At t = 0 the sine is -1 / amplitude, so the curve starts at -1 + 1 = 0; the power of two then
// shrinks the swing around 1.
float OutElastic(float t, float amplitude, float period) {
    const float s = ElasticShift(amplitude, period);
    return amplitude * std::exp2(-10.f * t) * std::sin((t - s) * 2.f * Pi / period) + 1.f;
}

} // namespace

float Easing::Evaluate(Ease ease, float t) { return Evaluate(ease, t, std::nanf(""), 0.f); }

float Easing::Evaluate(Ease ease, float t, float parameter, float period) {
    if (!(t > 0.f)) return 0.f; // also NaN
    // The ends are answered here because the formulas can miss them: an elastic wave may still
    // carry up to 2^-10 of its height there.
    if (t >= 1.f) return 1.f;
    const bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    if (!std::isfinite(parameter)) parameter = elastic ? DefaultAmplitude : DefaultOvershoot;
    parameter = std::clamp(parameter, -1000.f, 1000.f); // keeps every shape finite
    // 0 stays as the mark for the default period, while a tiny positive one is raised to 0.001 to
    // keep the later division finite.
    if (!std::isfinite(period) || period < 0.f) period = 0.f;
    if (period > 0.f) period = std::clamp(period, 1e-3f, 1000.f);
    switch (ease) {
    case Ease::Linear:
    case Ease::Custom:
        return t;
    case Ease::InSine:
        return 1.f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.f) * 0.5f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.f * t * t : 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f) * 0.5f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.f - t;
        return 1.f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.f * t * t * t;
        const float u = -2.f * t + 2.f;
        return 1.f - u * u * u * 0.5f;
    }
    case Ease::InBack: {
        const float s = parameter;
        // Negative until t = s / (s + 1), about 0.63 for the default overshoot: the curve first
        // pulls back.
        return (s + 1.f) * t * t * t - s * t * t;
    }
    case Ease::OutBack: {
        const float s = parameter;
        const float u = t - 1.f;
        return 1.f + (s + 1.f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        const float s = parameter * 1.525f;
        if (t < 0.5f) {
            const float u = 2.f * t;
            return u * u * ((s + 1.f) * u - s) * 0.5f;
        }
        // u runs from -1 to 0 here. At u = -1 the result is (-1 + 2) * 0.5 = 0.5, where the first
        // half ends.
        const float u = 2.f * t - 2.f;
        return (u * u * ((s + 1.f) * u + s) + 2.f) * 0.5f;
    }
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
    case Ease::InElastic:
        return InElastic(t, parameter, period > 0.f ? period : DefaultPeriod);
    case Ease::OutElastic:
        return OutElastic(t, parameter, period > 0.f ? period : DefaultPeriod);
    case Ease::InOutElastic: {
        const float p = period > 0.f ? period : DefaultPeriod * 1.5f;
        if (t < 0.5f) return InElastic(2.f * t, parameter, p) * 0.5f;
        return OutElastic(2.f * t - 1.f, parameter, p) * 0.5f + 0.5f;
    }
    }
    // Reached by a value outside the enum, which then plays linearly.
    return t;
}

} // namespace Platform
