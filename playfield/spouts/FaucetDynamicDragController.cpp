/*
 * Turns the pointer's position, or a damped return, into moves of control point 0 of the pipe's
 * spline. The tap handlers only set the drag flag; Step, run from OnFrame, picks the target, and
 * MoveEndTo alone writes the spline and then updates what depends on it. The velocity is kept
 * across frames for the damping and zeroed when a drag begins or the glide ends.
 */
#include "playfield/spouts/FaucetDynamicDragController.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/render/Camera.h"
#include "platform/scene/CloneContext.h"
#include "platform/time/Time.h"
#include "playfield/spouts/FaucetDynamic.h"
#include "playfield/spouts/PipeExtrusionController.h"

using namespace Platform;

// The spline, start point, velocity and drag state are not copied, so a copy takes its own at its
// first Step.
FaucetDynamicDragController::FaucetDynamicDragController(const FaucetDynamicDragController& other)
    : Component(other), IPointerTapHandler(), faucet(other.faucet), extrusionController(other.extrusionController),
      enableFaucetBecomeInitialForm(other.enableFaucetBecomeInitialForm), toleranceDistance(other.toleranceDistance),
      recoverDuration(other.recoverDuration), limitToDragArea(other.limitToDragArea), dragArea(other.dragArea) {}

void FaucetDynamicDragController::OnCloned(const CloneContext& context) {
    context.Remap(faucet);
    context.Remap(extrusionController);
}

void FaucetDynamicDragController::Initialize() {
    PipeExtrusionController* pipe = extrusionController.Get();
    _splineComputer = pipe != nullptr ? pipe->splineComputer : Ref<SplineTube>();
    if (SplineTube* spline = _splineComputer.Get(); spline != nullptr && spline->ControlPointCount() > 0)
        _firstSplinePointPosition = spline->ControlPointWorld(0);
    _velocity = Vector3::Zero();
    _initialized = true;
}

void FaucetDynamicDragController::BeginDrag() {
    _isDragging = true;
    _velocity = Vector3::Zero();
}

void FaucetDynamicDragController::EndDrag() { _isDragging = false; }

void FaucetDynamicDragController::OnTapDown(const PointerTap&) { BeginDrag(); }
void FaucetDynamicDragController::OnTapUp(const PointerTap&) { EndDrag(); }

bool FaucetDynamicDragController::GetClickWorldPosition(float z, Vector3& out) {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return false;
    const Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
    if (std::fabs(ray.Direction.z) < 1e-6f) return false;
    // With the ray's origin at z -10, its direction z 0.8 and the plane at z 0, the distance is 10
    // / 0.8 = 12.5.
    const float distance = (z - ray.Origin.z) / ray.Direction.z;
    // The negated test refuses NaN as well as a plane behind the ray's origin.
    if (!(distance > 0.f) || !std::isfinite(distance)) return false;
    out = ray.GetPoint(distance);
    out.z = z;
    return true;
}

void FaucetDynamicDragController::OnFrame() { Step(Time::Delta()); }

void FaucetDynamicDragController::Step(float deltaSeconds) {
    if (!_initialized) Initialize();
    SplineTube* spline = _splineComputer.Get();
    if (spline == nullptr || spline->ControlPointCount() == 0) return;
    // A release the tap service never passed on (the collider went away) still ends the drag.
    if (_isDragging && !Input::GetPointerHeld()) _isDragging = false;
    const Vector3 current = spline->ControlPointWorld(0);
    if (_isDragging) {
        Vector3 target;
        if (!GetClickWorldPosition(current.z, target)) return;
        MoveEndTo(target);
        return;
    }
    if (!enableFaucetBecomeInitialForm) return;
    // Within the tolerance the end stays where it is and does not snap to the start; the zeroed
    // velocity lets the next glide begin from rest.
    if (Vector3::Distance(current, _firstSplinePointPosition) <= toleranceDistance) {
        _velocity = Vector3::Zero();
        return;
    }
    Vector3 target = Mathf::SmoothDamp(current, _firstSplinePointPosition, _velocity, recoverDuration, MaxRecoverSpeed,
                                       deltaSeconds);
    target.z = _firstSplinePointPosition.z;
    MoveEndTo(target);
}

void FaucetDynamicDragController::MoveEndTo(Vector3 target) {
    SplineTube* spline = _splineComputer.Get();
    if (spline == nullptr) return;
    if (limitToDragArea) {
        // std::clamp needs a low bound not above the high one, so the edges are sorted first: XMin
        // 3 and XMax -1 give the range -1 to 3.
        target.x = std::clamp(target.x, std::min(dragArea.XMin(), dragArea.XMax()), std::max(dragArea.XMin(), dragArea.XMax()));
        target.y = std::clamp(target.y, std::min(dragArea.YMin(), dragArea.YMax()), std::max(dragArea.YMin(), dragArea.YMax()));
    }
    if (target == spline->ControlPointWorld(0)) return;
    // The order matters: Rebuild needs the new point, and RefreshMeshVertices must follow Rebuild
    // or it would keep the old shape as the undeformed one. The refresh also clears the bulges'
    // offsets, which the next StepExtrusions puts back.
    spline->SetControlPointWorld(0, target);
    spline->Rebuild();
    PipeExtrusionController* pipe = extrusionController.Get();
    if (pipe != nullptr) pipe->RecalculatePipeLength();
    if (FaucetDynamic* spout = faucet.Get()) spout->PositionFaucetTip();
    if (pipe != nullptr) pipe->RefreshMeshVertices();
}
