#pragma once
// Ease: the shapes a tween's progress can follow. Easing::Evaluate maps a linear progress
// t in [0, 1] to the eased progress; every shape gives exactly 0 at t = 0 and exactly 1 at
// t = 1 (Back and Elastic overshoot in between). Tweens use Ease::OutQuad unless told
// otherwise (Tweens::DefaultEase); sequences play their own timeline linearly.
#include <cstdint>

namespace Platform {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    Custom, // a function given to SetEase
};

class Easing {
public:
    // The ease of every tween that is not given one (sequences play linearly).
    static constexpr Ease Default = Ease::OutQuad;
    static constexpr float DefaultOvershoot = 1.70158f; // Back eases
    static constexpr float DefaultAmplitude = 1.f;      // Elastic eases (values below 1 act as 1)
    static constexpr float DefaultPeriod = 0.3f;        // Elastic eases; InOutElastic uses 1.5 times it

    // t is clamped to [0, 1]. For Back eases parameter is the overshoot, for Elastic ones
    // the amplitude, with period the period; a parameter that is not finite and a period
    // of 0 pick the constants above. Custom gives t (the tween calls its own function instead).
    static float Evaluate(Ease ease, float t);
    static float Evaluate(Ease ease, float t, float parameter, float period);
};

} // namespace Platform
