#include "core/ui/kit/ImageToggle.h"

#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

using namespace Platform;

namespace {

constexpr float SettleDistance = 1e-4f;

float EaseStep(float delta, float speed) {
    const float step = speed * delta;
    if (!(step > 0.f)) return 0.f;
    return step >= 1.f ? 1.f : step;
}

} // namespace

void ImageToggle::OnCreate() {
    Toggle::OnCreate();
    _initialScale = GetTransform().LocalScale();
    _targetScaleFactor = _currentScaleFactor = _appliedScaleFactor = 1.f;
    _created = true;
    if (Interactable()) RecordSpriteIfMissing();
}

void ImageToggle::RecordSpriteIfMissing() {
    if (_spriteRecorded) return;
    // The image may have been added after the button.
    if (!TargetGraphic) TargetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    if (Image* image = TargetImage()) {
        _defaultSprite = image->GetSprite();
        _spriteRecorded = true;
    }
}

void ImageToggle::ShowSprite(bool on) {
    Image* image = TargetImage();
    if (image == nullptr) return;
    _shownOn = on;
    image->SetSprite(on ? SpriteStates.Selected : _defaultSprite);
}

void ImageToggle::ShowStateSprite(SelectionState state) {
    Image* image = TargetImage();
    if (image == nullptr) return;
    _disabledShown = state == SelectionState::Disabled && SpriteStates.Disabled.IsValid();
    if (_disabledShown) {
        _shownOn = IsOn();
        image->SetSprite(SpriteStates.Disabled);
        return;
    }
    ShowSprite(IsOn());
}

void ImageToggle::RefreshSprite() {
    RecordSpriteIfMissing();
    ShowStateSprite(CurrentSelectionState());
}

void ImageToggle::DoStateTransition(SelectionState state, bool instant) {
    if (!_created) return;
    RecordSpriteIfMissing();
    ShowStateSprite(state);
    _targetScaleFactor = state == SelectionState::Pressed ? PressScaleFactor : 1.f;
    if (instant) {
        _currentScaleFactor = _targetScaleFactor;
        ApplyScale();
    }
}

void ImageToggle::OnPointerClick(PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        // The sprite of the state about to be entered first, then the switch itself; a
        // group that keeps this toggle on is shown as it ends up.
        ShowSprite(!IsOn());
        Toggle::OnPointerClick(eventData);
        if (IsOn() != _shownOn) ShowSprite(IsOn());
        return;
    }
    Toggle::OnPointerClick(eventData);
}

void ImageToggle::OnFrame() {
    if (!_created) return;
    // A value set from code (SetIsOn, a group) shows without waiting for a state change.
    if (!_disabledShown && IsOn() != _shownOn) ShowSprite(IsOn());
    if (_currentScaleFactor != _targetScaleFactor) {
        const float gap = _targetScaleFactor - _currentScaleFactor;
        _currentScaleFactor += gap * EaseStep(Time::Delta(), ScaleSpeed);
        if (std::fabs(_targetScaleFactor - _currentScaleFactor) < SettleDistance) _currentScaleFactor = _targetScaleFactor;
    }
    ApplyScale();
}

void ImageToggle::ApplyScale() {
    if (_appliedScaleFactor == _currentScaleFactor) return;
    _appliedScaleFactor = _currentScaleFactor;
    GetTransform().SetLocalScale(_initialScale * _currentScaleFactor);
}
