#include "core/ui/kit/ImageToggle.h"

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

using namespace Platform;

void ImageToggle::OnCreate() {
    Toggle::OnCreate();
    _pressScale.Start(GetTransform());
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
    _pressScale.SetPressed(state == SelectionState::Pressed, instant, GetTransform());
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
    _pressScale.Step(Time::Delta(), GetTransform());
}
