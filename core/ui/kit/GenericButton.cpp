/*
 * Ties the press scale to the button's life: creation records the resting scale, state changes set
 * the target, and each frame eases towards it. The image's first sprite is recorded once along the
 * way.
 */
#include "core/ui/kit/GenericButton.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

using namespace Platform;

void GenericButton::OnCreate() {
    Button::OnCreate();
    _pressScale.Start(GetTransform());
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
    // A state change before OnCreate is ignored, because the resting scale is not recorded yet and
    // an instant change could write a wrong size.
    if (!_created) return;
    // Before the toolkit's transition, which may swap the sprite.
    RecordSpriteIfMissing();
    RunStateTransition(state, instant);
    _pressScale.SetPressed(state == SelectionState::Pressed, instant, GetTransform());
}

float GenericButton::FrameDelta() const { return Time::UnscaledDelta(); }

void GenericButton::OnFrame() {
    if (!_created) return;
    _pressScale.Step(FrameDelta(), GetTransform());
}
