#pragma once
// ImageToggle: a toggle drawn by its own image: the sprite the image had when created while
// off, SpriteStates.Selected while on, SpriteStates.Disabled (when set) while disabled.
// Like GenericButton it shrinks to PressScaleFactor while pressed, easing in game time. The
// toolkit's colour or sprite transition does not run.
#include "core/ui/kit/PressScale.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"

class ImageToggle : public Platform::Toggle {
public:
    PLATFORM_CLONEABLE(ImageToggle)

    static constexpr float PressScaleFactor = PressScale::PressFactor;
    static constexpr float ScaleSpeed = PressScale::Speed;

    float TargetScaleFactor() const { return _pressScale.TargetFactor; }
    float CurrentScaleFactor() const { return _pressScale.CurrentFactor; }
    // The sprite shown while off (the image's sprite at creation).
    const Platform::Sprite& DefaultSprite() const { return _defaultSprite; }
    // Shows the sprite of the current state now (done on state changes and clicks, and
    // each frame when the value was changed from code).
    void RefreshSprite();

    void DoStateTransition(Platform::SelectionState state, bool instant) override;
    void OnPointerClick(Platform::PointerEventData& eventData) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void RecordSpriteIfMissing();
    void ShowSprite(bool on);
    void ShowStateSprite(Platform::SelectionState state);

    Platform::Sprite _defaultSprite;
    bool _spriteRecorded = false;
    PressScale _pressScale;
    bool _created = false;
    bool _disabledShown = false;
    bool _shownOn = false;
};
