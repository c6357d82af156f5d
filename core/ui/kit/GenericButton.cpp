#include "core/ui/kit/GenericButton.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

using namespace Platform;

namespace {

// Below this the factor is taken as settled (the ease only ever closes part of the gap).
constexpr float SettleDistance = 1e-4f;

float EaseStep(float delta, float speed) {
    const float step = speed * delta;
    if (!(step > 0.f)) return 0.f;  // negative, zero or not a number: hold
    return step >= 1.f ? 1.f : step;
}

} // namespace

void GenericButton::OnCreate() {
    Button::OnCreate();
    _initialScale = GetTransform().LocalScale();
    _targetScaleFactor = _currentScaleFactor = _appliedScaleFactor = 1.f;
    _created = true;
    if (Interactable()) RecordSpriteIfMissing();
}

void GenericButton::RecordSpriteIfMissing() {
    if (_spriteRecorded) return;
    // The image may have been added after the button.
    if (!TargetGraphic) TargetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    if (Image* image = TargetImage()) {
        _defaultSprite = image->GetSprite();
        _spriteRecorded = true;
    }
}

void GenericButton::DoStateTransition(SelectionState state, bool instant) {
    if (!_created) return;
    // Before the toolkit's transition, which may swap the sprite.
    RecordSpriteIfMissing();
    RunStateTransition(state, instant);
    _targetScaleFactor = state == SelectionState::Pressed ? PressScaleFactor : 1.f;
    if (instant) {
        _currentScaleFactor = _targetScaleFactor;
        ApplyScale();
    }
}

float GenericButton::FrameDelta() const { return Time::UnscaledDelta(); }

void GenericButton::OnFrame() {
    if (!_created) return;
    if (_currentScaleFactor != _targetScaleFactor) {
        const float gap = _targetScaleFactor - _currentScaleFactor;
        _currentScaleFactor += gap * EaseStep(FrameDelta(), ScaleSpeed);
        if (std::fabs(_targetScaleFactor - _currentScaleFactor) < SettleDistance) _currentScaleFactor = _targetScaleFactor;
    }
    ApplyScale();
}

void GenericButton::ApplyScale() {
    // Only a change is written, so a settled button leaves its scale to others (tweens).
    if (_appliedScaleFactor == _currentScaleFactor) return;
    _appliedScaleFactor = _currentScaleFactor;
    GetTransform().SetLocalScale(_initialScale * _currentScaleFactor);
}
