/*
 * Records a pointer stroke as points on the field and turns the finished stroke into a path that
 * can be read by distance. While the pointer is held, OnFrame projects it onto the field and
 * appends to the line renderer, which is the only store of points during drawing. On release the
 * points are copied into a table of running lengths, and only then is the completion event raised,
 * so its handlers find the table ready. Initialize must have run, or OnFrame draws nothing.
 */
#include "stages/bonus/DrawController.h"

#include <algorithm>

#include "core/camera/CameraController.h"
#include "core/game/GameManager.h"
#include "platform/input/Input.h"
#include "platform/math/Plane.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"

using Platform::Vector2;
using Platform::Vector3;

namespace Kaltro::Tallix::BonusLevel {

namespace {
// The field's plane: z 0, its normal towards the camera side.
const Platform::Plane FieldPlane(Vector3(0.f, 0.f, -1.f), 0.f);
// Compared with a squared distance, which saves a square root; the spacing is about 0.1 units. A
// step of 0.05 gives 0.0025 and is refused, a step of 0.2 gives 0.04 and is kept.
constexpr float DrawResolutionSquared = 0.010000001f;
} // namespace

// Only the references and the query are carried over. The copy takes no camera, press state, path
// table or initialised flag from the original, so it needs its own Initialize.
DrawController::DrawController(const DrawController& other)
    : Platform::Component(other),
      lineRenderer(other.lineRenderer),
      drawParticleSystem(other.drawParticleSystem),
      pointerOverUiQuery(other.pointerOverUiQuery) {}

void DrawController::OnCloned(const Platform::CloneContext& context) {
    context.Remap(lineRenderer);
    context.Remap(drawParticleSystem);
}

void DrawController::Initialize() {
    auto* cameraController = Platform::Scene::FindComponent<CameraController>(true);
    Initialize(cameraController != nullptr ? cameraController->GetGameCamera() : GameCamera::Main());
}

void DrawController::Initialize(const GameCamera& camera) {
    _gameCamera = camera;
    IsInitialized = true;
}

void DrawController::ClearLineRenderer() {
    if (lineRenderer) lineRenderer->SetPositionCount(0);
}

Vector3 DrawController::ScreenToFieldPoint(const Vector2& screen) const {
    // Without a ray, or when the ray misses the plane, the result is the origin.
    const std::optional<Platform::Ray> ray = _gameCamera.ScreenPointToRay(screen);
    if (!ray) return Vector3::Zero();
    float enter = 0.f;
    if (!FieldPlane.Raycast(*ray, enter)) return Vector3::Zero();
    Vector3 p = ray->GetPoint(enter);
    // Removes the rounding error of the ray, so path points lie exactly on the plane.
    p.z = 0.f;
    return p;
}

Vector3 DrawController::GetMouseWorldPosition() const {
    return ScreenToFieldPoint(Platform::Input::PointerPosition());
}

bool DrawController::CanAppendPoint(const Vector3& point) const {
    if (!lineRenderer) return false;
    const int count = lineRenderer->PositionCount();
    if (count == 0) return true;
    // Only the last point counts, so a stroke may cross or return to its earlier parts.
    return (point - lineRenderer->GetPosition(count - 1)).SqrMagnitude() > DrawResolutionSquared;
}

bool DrawController::TrySetPoint(const Vector3& point) {
    if (!CanAppendPoint(point)) return false;
    lineRenderer->AddPosition(point);
    return true;
}

void DrawController::CreateLineDatas() {
    // Rebuilt from scratch each time. Points (0,0), (3,0) and (3,4) give running lengths 0, 3 and
    // 7; the first entry stands outside the loop because no segment leads to it.
    _lineLength = 0.f;
    _lineDatas.clear();
    const int count = lineRenderer ? lineRenderer->PositionCount() : 0;
    if (count <= 0) return;
    _lineDatas.reserve(static_cast<size_t>(count));
    _lineDatas.emplace_back(0, 0.f, lineRenderer->GetPosition(0));
    for (int i = 0; i < count - 1; ++i) {
        const Vector3 a = lineRenderer->GetPosition(i);
        const Vector3 b = lineRenderer->GetPosition(i + 1);
        _lineLength += Vector3::Distance(a, b);
        _lineDatas.emplace_back(i + 1, _lineLength, b);
    }
}

Vector3 DrawController::GetWorldPositionByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_lineDatas.size())) return Vector3::Zero();
    return _lineDatas[static_cast<size_t>(index)].WorldPosition;
}

Vector3 DrawController::GetWorldPositionByDistance(float distance) const {
    return GetWorldPositionByDistance(distance, Vector3::Zero());
}

Vector3 DrawController::GetWorldPositionByDistance(float distance, const Vector3& whenEmpty) const {
    if (_lineDatas.empty()) return whenEmpty;
    // Distances outside the path are held at its ends, so the loop only sees values strictly
    // between 0 and the full length.
    if (distance <= 0.f) return _lineDatas.front().WorldPosition;
    if (distance >= _lineLength) return _lineDatas.back().WorldPosition;
    for (size_t i = 1; i < _lineDatas.size(); ++i) {
        const LineData& b = _lineDatas[i];
        // Finds the first entry beyond the distance. With lengths 0, 3 and 7, distance 5 falls in
        // the last segment: t is (5 - 3) / 4 = 0.5, halfway along it.
        if (b.Length <= distance) continue;
        const LineData& a = _lineDatas[i - 1];
        const float span = b.Length - a.Length;
        const float t = span > 0.f ? std::clamp((distance - a.Length) / span, 0.f, 1.f) : 0.f;
        return Vector3::Lerp(a.WorldPosition, b.WorldPosition, t);
    }
    return _lineDatas.back().WorldPosition;
}

float DrawController::Remap(float iMin, float iMax, float oMin, float oMax, float value) {
    // Equal input bounds would divide by zero. Otherwise the value is clamped: mapping 0..10 to
    // 1..3 turns 5 into 2 and 12 into 3.
    if (iMin == iMax) return oMin;
    const float t = std::clamp((value - iMin) / (iMax - iMin), 0.f, 1.f);
    return oMin + (oMax - oMin) * t;
}

void DrawController::SetDrawParticleSystemActiveState(bool state) {
    if (!drawParticleSystem) return;
    if (state) {
        // OnFrame asks for this on every held frame, so a running effect is not started again.
        if (!drawParticleSystem->IsPlaying()) drawParticleSystem->Play();
    } else if (!drawParticleSystem->IsStopped()) {
        drawParticleSystem->Stop();
    }
}

void DrawController::UpdateDrawParticleSystemWorldPosition(const Vector3& worldPosition) {
    if (!drawParticleSystem) return;
    drawParticleSystem->GetTransform().SetPosition({worldPosition.x, worldPosition.y, 0.f});
}

// The -1 without a line keeps the release branch of OnFrame from running, as an empty line does.
int DrawController::PointCount() const { return lineRenderer ? lineRenderer->PositionCount() : -1; }

void DrawController::OnFrame() {
    // Where the current press began decides it, so a press on a button never becomes a path,
    // even when the finger then slides off the button onto the field.
    if (Platform::Input::GetPointerDown())
        _pressOverUi = pointerOverUiQuery ? pointerOverUiQuery() : GameManager::IsPointerOverUIObject();
    // Tested after the press is classified, so a press that began while drawing was off is still
    // judged by where it started.
    if (!IsInitialized || !IsActive) return;
    if (_pressOverUi) return;
    if (Platform::Input::GetPointerDown() || Platform::Input::GetPointerHeld()) {
        const Vector3 p = GetMouseWorldPosition();
        TrySetPoint(p);
        SetDrawParticleSystemActiveState(true);
        UpdateDrawParticleSystemWorldPosition(p);
    } else if (Platform::Input::GetPointerUp() && PointCount() > 0) {
        // The points stay in the line after release; ClearLineRenderer has to empty it before a
        // new stroke, or the next press extends the old one.
        SetDrawParticleSystemActiveState(false);
        CreateLineDatas();
        if (OnDrawCompleted.HasSubscribers()) OnDrawCompleted.Raise();
    }
}

} // namespace Kaltro::Tallix::BonusLevel
