#pragma once
// WheelTransmitterStick: the animated stick a grid slot draws between its wheel and its right
// neighbour's: its visual circles on two axes (cos on x, sin on z), half a turn ahead in odd
// columns, shown while both slots hold wheels and animated while the slot also turns.
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class WheelTransmitterStick : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelTransmitterStick)

    static constexpr float TAU = 6.2831855f;

    // Set in the scene.
    float sinAngularSpeedInTurn = 1.f; // turns per second of the z axis
    float cosAngularSpeedInTurn = 1.f; // turns per second of the x axis
    float sinRadius = 0.1f;
    float cosRadius = 0.1f;
    Platform::Ref<Platform::SceneObject> stickVisual; // None: the stick's own object moves

    bool IsInitialized = false;
    bool IsActive = false;
    bool IsTurnDirectionCCW = false;
    // The tap speed multiplier (set by the grid): the motion's clock (game time, shared by all
    // sticks so they keep in step) runs that much faster, without a jump when it changes.
    float AngularTurnSpeedMultiplier = 1.f;

    // Seconds per turn of each axis (a speed of 0 or less reads as no motion on that axis).
    void Initialize();
    void SetActiveState(bool isActive);
    // Shows or hides the stick's object (only on a change); shown, it is placed at once.
    void SetVisibility(bool visible);
    void SetTurnDirection(bool ccw) { IsTurnDirectionCCW = ccw; }
    void UpdateStickTransform();
    bool IsVisible() const;

    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override { context.Remap(stickVisual); }

private:
    float _sinTurnCompletionInSecs = 0.f;
    float _cosTurnCompletionInSecs = 0.f;
};
