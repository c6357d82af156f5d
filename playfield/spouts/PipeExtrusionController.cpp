/*
 * Runs the bulges of a pipe as distances travelled and hands them to the mesh deformer.
 * DoExtrusion only queues a bulge; OnLateFrame then calls StepExtrusions, which clears the last
 * offsets, advances and applies each active bulge, raises triggers and writes the mesh once at the
 * end. Spare bulges stay in the list as inactive entries. Initialize must have run first, since
 * until then both calls do nothing.
 */
#include "playfield/spouts/PipeExtrusionController.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/scene/CloneContext.h"
#include "platform/time/Time.h"

using namespace Platform;

// Serves the constructor and the reuse of a spare, so it has to set every field; a spare would
// otherwise keep its old distance and its spent trigger.
void PipeExtrusionController::Extrusion::Reset(float speed, float triggerRemainingDistance) {
    Speed = speed;
    Distance = 0.f;
    IsTriggerActivated = false;
    TriggerRemainingDistance = triggerRemainingDistance;
    IsActive = true;
}

void PipeExtrusionController::Extrusion::Update(float speedMultiplier, float deltaSeconds) {
    if (IsActive) Distance += Speed * speedMultiplier * deltaSeconds;
}

AnimationCurve PipeExtrusionController::DefaultCurve() {
    return AnimationCurve({Keyframe(0.f, 0.f), Keyframe(0.5f, 1.f), Keyframe(1.f, 0.f)});
}

PipeExtrusionController::PipeExtrusionController() : extrusionCurve(DefaultCurve()) {}

// Bulges, deformer, event handlers and the initialised flag are not copied: the copy starts with
// none and needs its own Initialize.
PipeExtrusionController::PipeExtrusionController(const PipeExtrusionController& other)
    : Component(other), FaucetPipe(), splineComputer(other.splineComputer), meshRenderer(other.meshRenderer),
      autoInitialize(other.autoInitialize), defaultTriggerRemainingDistance(other.defaultTriggerRemainingDistance),
      extrusionDefaultSpeed(other.extrusionDefaultSpeed), extrusionSpeedMultiplier(other.extrusionSpeedMultiplier),
      extrusionScale(other.extrusionScale), extrusionLength(other.extrusionLength),
      extrusionCurve(other.extrusionCurve) {}

void PipeExtrusionController::OnCloned(const CloneContext& context) {
    context.Remap(splineComputer);
    context.Remap(meshRenderer);
}

void PipeExtrusionController::Initialize() {
    // Bulges still under way are dropped here without firing their triggers.
    _extrusionsList.clear();
    _extrusionsList.reserve(4);
    RecalculatePipeLength();
    // The mesh the renderer draws (the spline's tube) is deformed; without one the bulges
    // still run and fire, so the spout still drops.
    MeshRenderer* renderer = meshRenderer.Get();
    // The mesh is looked up only here, so one given to the renderer later is not deformed until
    // Initialize runs again.
    if (renderer != nullptr && renderer->GetMesh())
        _pipeExtrusionMesh = std::make_unique<PipeExtrusionMesh>(renderer->GetMesh());
    else
        _pipeExtrusionMesh.reset();
    IsInitialized = true;
}

void PipeExtrusionController::RecalculatePipeLength() {
    const SplineTube* spline = splineComputer.Get();
    const float length = spline != nullptr ? spline->Length() : 0.f;
    // A NaN, infinite or negative length becomes 0, so the other methods need only test for a
    // length above 0.
    PipeLength = std::isfinite(length) && length > 0.f ? length : 0.f;
}

float PipeExtrusionController::DistanceToPercent(float distance) const {
    if (!(PipeLength > 0.f)) return 1.f;
    // On a pipe of length 6, distance 1.5 gives 0.25 and distance 7 gives 1.
    return Mathf::Clamp01(distance / PipeLength);
}

void PipeExtrusionController::ResetExtrusions() {
    // The entries stay as spares and their pending triggers never fire; the mesh returns to rest
    // at the next StepExtrusions.
    for (Extrusion& e : _extrusionsList) e.SetActiveState(false);
}

int PipeExtrusionController::ActiveExtrusionCount() const {
    int n = 0;
    for (const Extrusion& e : _extrusionsList)
        if (e.IsActive) ++n;
    return n;
}

std::optional<SplineSample> PipeExtrusionController::PipeTipPoint() const {
    const SplineTube* spline = splineComputer.Get();
    if (spline == nullptr || spline->ControlPointCount() == 0) return std::nullopt;
    return spline->EvaluateWorld(spline->Travel(0.f, TipPointTravel));
}

bool PipeExtrusionController::TryGetTipPoint(Vector3& position, Vector3& direction) {
    const std::optional<SplineSample> tip = PipeTipPoint();
    if (!tip) return false;
    position = tip->Position;
    direction = tip->Forward;
    return true;
}

void PipeExtrusionController::RefreshMeshVertices() {
    if (_pipeExtrusionMesh) _pipeExtrusionMesh->RefreshMeshVertices();
}

void PipeExtrusionController::DoExtrusion(float speed, float triggerRemainingDistance) {
    if (!IsInitialized) return;
    if (!(speed > Mathf::Epsilon)) speed = extrusionDefaultSpeed;
    // A default that would never bring the bulge to the tip takes the usual speed.
    if (!(speed > Mathf::Epsilon) || !std::isfinite(speed)) speed = DefaultSpeed;
    if (!(triggerRemainingDistance > Mathf::Epsilon)) triggerRemainingDistance = defaultTriggerRemainingDistance;
    // NaN can only come from the default by now; 0 makes the bulge fire on reaching the tip.
    if (std::isnan(triggerRemainingDistance)) triggerRemainingDistance = 0.f;
    for (Extrusion& e : _extrusionsList)
        if (!e.IsActive) {
            e.Reset(speed, triggerRemainingDistance);
            return;
        }
    // This may move the whole list in memory, so no reference to a bulge may be held across a call
    // to DoExtrusion.
    _extrusionsList.emplace_back(speed, triggerRemainingDistance);
}

void PipeExtrusionController::StepExtrusions(float deltaSeconds) {
    if (!IsInitialized) return;
    PipeExtrusionMesh* mesh = _pipeExtrusionMesh.get();
    // Offsets only ever rise within a step, so without this reset the pipe would stay swollen
    // wherever a bulge had passed.
    if (mesh != nullptr) mesh->ResetMeshData();
    // A pipe of no length, or a bulge of none, deforms nothing.
    const float lengthPercent = PipeLength > 0.f ? Mathf::Clamp01(extrusionLength / PipeLength) : 0.f;
    const bool deform = mesh != nullptr && lengthPercent > 0.f;
    // By index: a trigger's handler may start another bulge, which can grow the list.
    for (size_t i = 0; i < _extrusionsList.size(); ++i) {
        // A bulge started by a handler during this loop moves in the same step if its entry lies
        // further on, else from the next step.
        if (!_extrusionsList[i].IsActive) continue;
        _extrusionsList[i].Update(extrusionSpeedMultiplier, deltaSeconds);
        // Not to be used after Raise, because a handler may grow the list; the lines below go back
        // through the index.
        const Extrusion& e = _extrusionsList[i];
        if (deform) mesh->ApplyExtrusion(DistanceToPercent(e.Distance), lengthPercent, extrusionCurve, extrusionScale);
        const float remaining = PipeLength - e.Distance;
        // The tip is the last place a bulge can fire, whatever its trigger distance.
        const bool arrived = remaining <= DistanceTolerance;
        // With length 6, speed 2, multiplier 1 and trigger distance 0.5, the bulge fires at
        // distance 5.5, after 2.75 seconds, and becomes a spare at 6, after 3 seconds. A long
        // frame that jumps past both points still fires once.
        if (!e.IsTriggerActivated && (arrived || e.TriggerRemainingDistance + DistanceTolerance >= remaining)) {
            _extrusionsList[i].SetTriggerActivated();
            _onExtrusionTrigger.Raise();
        }
        // Freed only after the handlers have run: if it were a spare earlier, a handler's
        // DoExtrusion could reuse this entry and this line would then switch the new bulge off.
        if (arrived) _extrusionsList[i].SetActiveState(false);
    }
    if (mesh != nullptr) mesh->ApplyMesh();
}

void PipeExtrusionController::OnLateFrame() {
    if (!IsInitialized) {
        if (!autoInitialize) return;
        Initialize();
    }
    // The zeros select the default speed and trigger distance; started before the step, the bulge
    // already moves in this frame.
    if (Input::GetKeyDown(Key::Home)) DoExtrusion(0.f, 0.f);
    StepExtrusions(Time::Delta());
}

void PipeExtrusionController::OnDestroy() { _onExtrusionTrigger.Clear(); }
