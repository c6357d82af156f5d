#pragma once
// RopeParticleDragger: drags rope particles with the pointer. A press within PickRadius of
// a particle of one of its ropes (in the ropes' X-Y plane, through the main camera or the
// camera set here) grabs that particle; while the pointer is held the particle is pulled to
// the pointer through a spring; a release lets it go. The spring can be drawn as a line from
// the particle to the pointer (SetDrawSpringLine).
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {

class Camera;
class LineRenderer;
class Rope;

class RopeParticleDragger : public Component {
public:
    PLATFORM_CLONEABLE(RopeParticleDragger)

    std::vector<Ref<Rope>> Ropes;
    Ref<Camera> DragCamera;       // none: Camera::Main()
    float PickRadius = 0.6f;
    float SpringStiffness = 0.35f; // share of the way to the pointer per physics step
    float SpringLineWidth = 0.05f;
    Color SpringLineColor = Color(1.f, 1.f, 1.f, 0.8f);

    bool DrawSpringLine() const { return _drawSpringLine; }
    void SetDrawSpringLine(bool draw);

    // The rope and particle held now (none, -1 when nothing is held).
    Rope* HeldRope() const { return _held.Get(); }
    int HeldParticle() const { return _heldIndex; }
    // The spring line (made on creation; drawn only while holding with the switch on).
    LineRenderer* SpringLine() const { return _line.Get(); }

    // Grabs the nearest free particle to a point of the ropes' plane (held until Release, or
    // until the pointer is released when the pointer grabbed it); false when none is in reach.
    bool Grab(const Vector3& point);
    // Moves the spring's end (the held particle is pulled there every physics step).
    void DragTo(const Vector3& point);
    void Release();

    // Makes the spring line (hidden until something is held).
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnCloned(const CloneContext& context) override;

private:
    bool PointerOnPlane(Vector3& point) const;
    void UpdateLine();

    Ref<Rope> _held;
    int _heldIndex = -1;
    Vector3 _target;
    bool _drawSpringLine = true;
    bool _pointerGrab = false; // held by the pointer (let go when it is released)
    Ref<LineRenderer> _line;
};

} // namespace Platform
