#pragma once
// GenericButton: the game's standard button. While pressed it shrinks to PressScaleFactor
// of the size it had when created and grows back on release, easing a little each frame in
// unscaled time (so it keeps animating while the game is paused). It shows no colour or
// sprite transition of its own.
#include "core/ui/kit/PressScale.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

class GenericButton : public Platform::Button {
public:
    PLATFORM_CLONEABLE(GenericButton)

    static constexpr float PressScaleFactor = PressScale::PressFactor;
    // Share of the remaining difference closed per second of frame time (capped at all).
    static constexpr float ScaleSpeed = PressScale::Speed;

    float TargetScaleFactor() const { return _pressScale.TargetFactor; }
    float CurrentScaleFactor() const { return _pressScale.CurrentFactor; }
    // The local scale recorded at creation (the size at factor 1).
    const Platform::Vector3& InitialScale() const { return _pressScale.InitialScale; }
    // The image's sprite recorded at creation (or at the first state change).
    const Platform::Sprite& DefaultSprite() const { return _defaultSprite; }

    void DoStateTransition(Platform::SelectionState state, bool instant) override;
    void OnCreate() override;
    void OnFrame() override;

protected:
    // What runs before the press scale on a state change (nothing here).
    virtual void RunStateTransition(Platform::SelectionState state, bool instant) {}
    // The frame time the scale eases by.
    virtual float FrameDelta() const;
    void RecordSpriteIfMissing();

private:
    Platform::Sprite _defaultSprite;
    bool _spriteRecorded = false;
    PressScale _pressScale;
    bool _created = false;
};
