/*
 * Drags one rope particle at a time, held either by a pointer press or by a direct call to Grab.
 * The press is projected onto the ropes' plane, Grab chooses the particle, and DragTo hands the
 * rope a spring target, leaving the pulling to the rope. OnFrame follows the pointer and notices
 * when the rope has dropped the drag. The held rope, particle index and target are shared state,
 * from which UpdateLine sets the line's visibility and ends.
 */
#include "platform/rope/RopeParticleDragger.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Ray.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/rope/Rope.h"
#include "platform/scene/CloneContext.h"

namespace Platform {

void RopeParticleDragger::OnCloned(const CloneContext& context) {
    for (auto& rope : Ropes) context.Remap(rope);
    context.Remap(DragCamera);
    // The line and the hold belong to the original; with _line empty, OnStart makes a new line for
    // the clone.
    _line.Reset();
    _held.Reset();
    _heldIndex = -1;
}

void RopeParticleDragger::OnStart() {
    if (_line) return;
    SceneObject* child = SceneObject::Create("SpringLine", &Object());
    auto* line = child->AddComponent<LineRenderer>();
    line->SetWidth(SpringLineWidth);
    line->SetColor(SpringLineColor);
    line->SetPositionCount(2);
    child->SetActive(false);
    _line = Ref<LineRenderer>(line);
}

void RopeParticleDragger::SetDrawSpringLine(bool draw) {
    _drawSpringLine = draw;
    UpdateLine();
}

bool RopeParticleDragger::Grab(const Vector3& point) {
    Release();
    // Shrinks with each hit: after a particle 0.4 away is found, the next rope is searched only
    // within 0.4, so the nearest across the ropes wins.
    float best = PickRadius;
    for (auto& ref : Ropes) {
        Rope* rope = ref.Get();
        if (rope == nullptr || !rope->IsActiveAndEnabled()) continue;
        const int index = rope->ClosestParticle(point, best);
        if (index < 0 || rope->IsPinned(index)) continue;
        const Vector3 p = rope->ParticlePosition(index);
        best = std::hypot(p.x - point.x, p.y - point.y);
        _held = Ref<Rope>(rope);
        _heldIndex = index;
    }
    if (_heldIndex < 0) return false;
    DragTo(point);
    return true;
}

void RopeParticleDragger::DragTo(const Vector3& point) {
    Rope* rope = _held.Get();
    if (rope == nullptr || _heldIndex < 0) return;
    _target = point;
    rope->SetDragTarget(_heldIndex, point, SpringStiffness);
    UpdateLine();
}

void RopeParticleDragger::Release() {
    // The rope may be dragging another particle by now, and that drag must not be cleared.
    if (Rope* rope = _held.Get())
        if (rope->DraggedParticle() == _heldIndex) rope->ClearDragTarget();
    _held.Reset();
    _heldIndex = -1;
    _pointerGrab = false;
    UpdateLine();
}

bool RopeParticleDragger::PointerOnPlane(Vector3& point) const {
    Camera* camera = DragCamera.Get() != nullptr ? DragCamera.Get() : Camera::Main();
    if (camera == nullptr) return false;
    float planeZ = 0.f;
    // The first rope that has particles sets the depth of the plane for all of them; without one
    // it is z = 0.
    for (const auto& ref : Ropes)
        if (const Rope* rope = ref.Get(); rope != nullptr && rope->ParticleCount() > 0) {
            planeZ = rope->ParticlePosition(0).z;
            break;
        }
    const Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
    if (std::fabs(ray.Direction.z) < 1e-6f) return false;
    const float t = (planeZ - ray.Origin.z) / ray.Direction.z;
    // Written as a negation so that NaN fails too; a negative t means the plane lies behind the
    // ray's origin.
    if (!(t >= 0.f) || !std::isfinite(t)) return false;
    point = ray.GetPoint(t);
    return true;
}

void RopeParticleDragger::OnFrame() {
    if (Input::GetPointerDown()) {
        Vector3 point;
        // Set after Grab, because the Release inside Grab clears the flag.
        if (PointerOnPlane(point) && Grab(point)) _pointerGrab = true;
        return;
    }
    if (_heldIndex < 0) return;
    Rope* rope = _held.Get();
    // The rope may have torn beside the particle and let it go.
    if (rope == nullptr || rope->DraggedParticle() != _heldIndex) {
        Release();
        return;
    }
    // A hold made by calling Grab directly ignores the pointer, but the line must still follow the
    // moving particle.
    if (!_pointerGrab) {
        UpdateLine();
        return;
    }
    if (Input::GetPointerUp() || !Input::GetPointerHeld()) {
        Release();
        return;
    }
    Vector3 point;
    if (PointerOnPlane(point)) DragTo(point);
    else UpdateLine();
}

void RopeParticleDragger::OnDisable() {
    if (_heldIndex >= 0) Release();
}

void RopeParticleDragger::UpdateLine() {
    LineRenderer* line = _line.Get();
    if (line == nullptr) return;
    Rope* rope = _held.Get();
    const bool show = _drawSpringLine && rope != nullptr && _heldIndex >= 0;
    if (line->Object().ActiveSelf() != show) line->Object().SetActive(show);
    if (!show) return;
    line->SetPosition(0, rope->ParticlePosition(_heldIndex));
    line->SetPosition(1, _target);
}

} // namespace Platform
