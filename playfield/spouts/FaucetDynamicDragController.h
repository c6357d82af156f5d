#pragma once
// FaucetDynamicDragController: lets the player drag the tip end of a pipe spout's pipe. A press
// on the end's collider starts a drag and its release ends it. While dragging, the pipe's first
// control point follows the pointer on the pipe's plane (held inside the drag area when one is
// set); released, it glides back to where it started (smooth damping over recoverDuration, at
// most MaxRecoverSpeed units a second) until it is within toleranceDistance, when
// enableFaucetBecomeInitialForm is set. Every move rebuilds the pipe's mesh at once, measures
// the pipe again, re-places the spout's tip and gives the bulges the new mesh.
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/physics/IPointerTapHandler.h"
#include "platform/render/SplineTube.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class FaucetDynamic;
class PipeExtrusionController;

class FaucetDynamicDragController : public Platform::Component, public Platform::IPointerTapHandler {
public:
    PLATFORM_CLONEABLE(FaucetDynamicDragController)

    static constexpr float MaxRecoverSpeed = 10.f;

    FaucetDynamicDragController() = default;
    FaucetDynamicDragController(const FaucetDynamicDragController& other);

    // --- Set in the scene.
    Platform::Ref<FaucetDynamic> faucet;
    Platform::Ref<PipeExtrusionController> extrusionController;
    bool enableFaucetBecomeInitialForm = true;
    float toleranceDistance = 0.1f;
    float recoverDuration = 0.25f;
    // Where the dragged end may go (world x and y), when limitToDragArea is set.
    bool limitToDragArea = false;
    Platform::Rect dragArea;

    // Takes the pipe's spline and the start of its first control point (done by itself on the
    // first frame when not called before).
    void Initialize();
    bool IsDragging() const { return _isDragging; }
    const Platform::Vector3& FirstSplinePointPosition() const { return _firstSplinePointPosition; }
    void BeginDrag();
    void EndDrag();
    // One frame: follow the pointer while dragging, else glide back (or nothing).
    void Step(float deltaSeconds);
    // Where the pointer is on the plane z of the world (the main camera's ray); none without a
    // camera or when the ray runs along the plane.
    static bool GetClickWorldPosition(float z, Platform::Vector3& out);

    void OnFrame() override;
    void OnTapDown(const Platform::PointerTap& tap) override;
    void OnTapUp(const Platform::PointerTap& tap) override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void MoveEndTo(Platform::Vector3 target);

    Platform::Ref<Platform::SplineTube> _splineComputer;
    bool _initialized = false;
    bool _isDragging = false;
    Platform::Vector3 _firstSplinePointPosition;
    Platform::Vector3 _velocity;
};
