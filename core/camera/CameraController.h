#pragma once
// CameraController: the camera rig on the game camera's object. It hands out the game
// camera, places the rig for each stage at once or moves it there over time (the stage
// machine's 1 s moves), and, while a target is set, chases it late in every frame with
// smoothed distance, height, angles and offset.
#include <functional>

#include "core/camera/GameCamera.h"
#include "platform/math/Vector3.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenHandle.h"

class CameraController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CameraController)

    // Tunables set in the scene.
    float distance = 7.f;                 // distance behind the target point
    float height = 2.f;                   // height of the target point above the target
    float tiltAngle = 20.f;               // degrees about the right axis
    float panAngle = 0.f;                 // degrees about the up axis
    int positionClampFactor = 80;         // percent of the way from the pivot to the target followed
    Platform::Vector3 finalOffset;        // along flat right, up and flat forward
    float positionalTweenSpeed = 10.f;    // smoothing of distance, height, offset and position, per second
    float rotationalTweenSpeed = 1.f;     // smoothing of the two angles, per second

    CameraController() = default;
    CameraController(const CameraController& other);
    ~CameraController() override;

    // The camera component of this object (looked up on first use); absent when there is none.
    GameCamera GetGameCamera();
    // A stage move exists and is playing.
    bool IsInTransitionProcess() const;
    // The camera's forward / right axis with no vertical part, normalised; zero when too short.
    Platform::Vector3 FlatForwardVector() const;
    Platform::Vector3 FlatRightVector() const;

    // Keeps the tunables as the rig's starting values; ResetParameters restores them.
    void Initialize();
    void ResetParameters();
    bool IsInitialized() const { return _isInitialized; }

    // The chased object (nullptr: no chase) and the pivot the chase is clamped toward.
    void SetTarget(Platform::Transform* target);
    void SetPivot(Platform::Transform* pivot);
    Platform::Transform* TargetTransform() const;
    Platform::Transform* PivotTransform() const;
    // Runs the chase now without smoothing (nothing without a target).
    void ForceUpdateInstantly();

    // Places the rig's world position at once.
    void UpdateTransformPosition(const Platform::Vector3& worldPosition);
    void UpdateTransformPosition(float x, float y, float z);

    // Moves the rig's world position to target over duration seconds of game time with the
    // tween service's default ease, then runs completion. A running move is killed first,
    // run to its end (completion included) when completeLiveTransition is set.
    void TransitionTo(const Platform::Vector3& target, float duration, std::function<void()> completion,
                      bool completeLiveTransition);
    // Stage moves last this long.
    static constexpr float StageTransitionDuration = 1.f;

    void OnLateFrame() override;
    void OnDestroy() override;

private:
    struct Tunables {
        float Distance, Height, TiltAngle, PanAngle;
        int PositionClampFactor;
        Platform::Vector3 FinalOffset;
        float PositionalTweenSpeed, RotationalTweenSpeed;
    };
    Tunables CurrentTunables() const;
    void UpdateChase(bool instant);
    static Platform::Vector3 Flatten(const Platform::Vector3& axis);

    Platform::Ref<Platform::Camera> _gameCamera;
    bool _cameraLookedUp = false;
    Platform::Ref<Platform::SceneObject> _target;
    Platform::Ref<Platform::SceneObject> _pivot;

    float _currentDistance = 7.f;
    float _currentHeight = 2.f;
    float _currentTilt = 20.f;
    float _currentPan = 0.f;
    Platform::Vector3 _currentOffset;
    Platform::Vector3 _currentTargetPosition;
    Platform::Quaternion _currentTargetRotation = Platform::Quaternion::Identity();
    bool _hasChased = false;

    Tunables _orig{};
    bool _isInitialized = false;
    Platform::TweenHandle _transitionTweener;
};
