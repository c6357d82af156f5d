#include "core/ui/kit/PressScale.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace {

// Below this the factor is taken as settled (the ease only ever closes part of the gap).
constexpr float SettleDistance = 1e-4f;

float EaseStep(float delta, float speed) {
    const float step = speed * delta;
    if (!(step > 0.f)) return 0.f;  // negative, zero or not a number: hold
    return step >= 1.f ? 1.f : step;
}

} // namespace

void PressScale::Start(const Platform::Transform& transform) {
    InitialScale = transform.LocalScale();
    TargetFactor = CurrentFactor = _appliedFactor = 1.f;
}

void PressScale::SetPressed(bool pressed, bool instant, Platform::Transform& transform) {
    TargetFactor = pressed ? PressFactor : 1.f;
    if (instant) {
        CurrentFactor = TargetFactor;
        Apply(transform);
    }
}

void PressScale::Step(float delta, Platform::Transform& transform) {
    if (CurrentFactor != TargetFactor) {
        const float gap = TargetFactor - CurrentFactor;
        CurrentFactor += gap * EaseStep(delta, Speed);
        if (std::fabs(TargetFactor - CurrentFactor) < SettleDistance) CurrentFactor = TargetFactor;
    }
    Apply(transform);
}

void PressScale::Apply(Platform::Transform& transform) {
    if (_appliedFactor == CurrentFactor) return;
    _appliedFactor = CurrentFactor;
    transform.SetLocalScale(InitialScale * CurrentFactor);
}
