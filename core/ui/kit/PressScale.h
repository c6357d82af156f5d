#pragma once
// PressScale: the press feedback of the kit's button and toggle: a scale factor that eases
// towards PressFactor while pressed and back to 1 on release, a share of the remaining gap
// per second of frame time, applied to the local scale recorded at creation. The scale is
// written only when the factor changed, so a settled control leaves it to others (tweens).
#include "platform/math/Vector3.h"

namespace Platform {
class Transform;
}

struct PressScale {
    static constexpr float PressFactor = 0.92f;
    // Share of the remaining difference closed per second of frame time (capped at all).
    static constexpr float Speed = 20.f;

    Platform::Vector3 InitialScale = Platform::Vector3::One();
    float TargetFactor = 1.f;
    float CurrentFactor = 1.f;

    // Records the transform's local scale as the size at factor 1, at rest.
    void Start(const Platform::Transform& transform);
    // Aims at the pressed or the rest factor; instant jumps there and writes the scale.
    void SetPressed(bool pressed, bool instant, Platform::Transform& transform);
    // Eases by the frame time (negative, zero or not a number holds) and writes the scale.
    void Step(float delta, Platform::Transform& transform);

private:
    void Apply(Platform::Transform& transform);

    float _appliedFactor = 1.f;
};
