#pragma once
// BilliardCueController: the billiard cue. The player presses anywhere, drags the cue away from
// the ball and releases it: the cue strikes (a short sequence toward the ball, quicker from
// farther) and the ball leaves with a speed that grows with the pull. When the ball comes to
// rest the cue lines up behind it toward the hole and is ready again.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

class BilliardBall;

class BilliardCueController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BilliardCueController)

    // A release closer to the ball than this shoots nothing (no direction to shoot along).
    static constexpr float MinShootDistance = 1e-5f;

    // --- Set in the scene.
    Platform::Ref<BilliardBall> billiardBall;
    Platform::Ref<Platform::SceneObject> billiardHoleTransform; // the hole's object
    float sequenceSpeedPerUnitDistance = 1.f;
    float minSequenceDuration = 0.05f;
    float maxSequenceDuration = 0.5f;
    float shootForceMultiplier = 1.f;
    float yawMultiplierPerUnit = 0.f; // degrees per world unit

    void ButtonPressed();
    void ButtonReleased();
    // The pointer's world X-Y minus the drag start.
    Platform::Vector2 GetDistanceVectorToInitialDragStart(const Platform::Vector2& pointerScreenPosition) const;
    void UpdateOrientation();
    void ReleaseAndShoot();
    // Unit X-Y vector from the cue to the ball (zero when they meet).
    Platform::Vector2 GetShootDirection() const;
    void BilliardBall_OnBallStopped();

    // The strike's duration for a pull distance: sequenceSpeedPerUnitDistance / distance,
    // clamped to [minSequenceDuration, maxSequenceDuration].
    float StrikeDuration(float distance) const;
    // The pointer's point on the playfield (main camera, at the depth of its absolute Z).
    static Platform::Vector2 PointerWorldPoint(const Platform::Vector2& pointerScreenPosition);
    // The cue's rotation toward v (X-Y): look along v with the back axis up, then turned
    // about its X axis by 90 + |v| x yawMultiplierPerUnit degrees.
    void TurnToward(const Platform::Vector3& v);

    bool CanInteract() const { return _canInteractable; }
    bool IsDragging() const { return _isDragging; }
    bool IsStriking() const { return _strikeSequence.IsActive(); }
    const Platform::Vector3& InitialPosition() const { return _initialPos; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void Listen(bool on);

    float _offset = 2.f;
    bool _canInteractable = true;
    bool _isDragging = false;
    Platform::Vector2 _dragStartPosition;
    Platform::Vector3 _initialPos;
    Platform::SequenceHandle _strikeSequence;
    Platform::Ref<BilliardBall> _listenedBall;
};
