/*
 * Keeps a tube mesh in step with an editable spline. Edits go into the local-space spline,
 * Rebuild() turns it and Shape into vertices inside the mesh this component owns, and the mesh
 * renderer draws that mesh. Moving single points or changing Shape shows only after Rebuild(),
 * while replacing the whole point list rebuilds by itself.
 */
#include "platform/render/SplineTube.h"

#include "platform/scene/CloneContext.h"
#include "platform/scene/Transform.h"

namespace Platform {

SplineTube::SplineTube() : _mesh(std::make_shared<Mesh>()) {
    _mesh->Name = "SplineTube";
    _mesh->MarkDynamic();
}

// Copies the mesh's contents into a new object, so rebuilding one tube leaves the other's mesh
// alone. The build buffers are not copied and start out default.
SplineTube::SplineTube(const SplineTube& other)
    : Component(other), Shape(other.Shape), meshRenderer(other.meshRenderer), _spline(other._spline),
      _mesh(std::make_shared<Mesh>(*other._mesh)) {}

void SplineTube::OnCloned(const CloneContext& context) {
    // The copied renderer still shares the original's mesh: it draws this copy's own.
    context.Remap(meshRenderer);
    // This has to follow the remap: before it, the reference still names the original's renderer,
    // which would be given the copy's mesh.
    if (MeshRenderer* renderer = meshRenderer.Get()) renderer->SetMesh(_mesh);
}

void SplineTube::SetControlPoints(std::vector<Vector3> localPoints) {
    _spline.SetControlPoints(std::move(localPoints));
    Rebuild();
}

Vector3 SplineTube::ControlPointWorld(int index) const {
    const Transform& t = GetTransform();
    if (index < 0 || index >= ControlPointCount()) return t.Position();
    return t.TransformPoint(_spline.ControlPoints()[static_cast<size_t>(index)]);
}

void SplineTube::SetControlPointWorld(int index, const Vector3& world) {
    if (index < 0 || index >= ControlPointCount()) return;
    // World to local, the inverse of ControlPointWorld. Several points can be moved this way
    // before paying for one Rebuild().
    _spline.SetControlPoint(index, GetTransform().InverseTransformPoint(world));
}

SplineSample SplineTube::EvaluateWorld(float percent) const {
    SplineSample s = _spline.Evaluate(percent);
    const Transform& t = GetTransform();
    s.Position = t.TransformPoint(s.Position);
    s.Forward = t.TransformDirection(s.Forward);
    s.Up = t.TransformDirection(s.Up);
    // The object's rotation goes on the left, so the spline's local rotation applies first.
    s.Rotation = t.Rotation() * s.Rotation;
    return s;
}

void SplineTube::Rebuild() {
    TubeMeshBuilder::Build(_spline, Shape, *_mesh, _buffers);
    if (MeshRenderer* renderer = meshRenderer.Get(); renderer != nullptr && renderer->GetMesh() != _mesh)
        renderer->SetMesh(_mesh);
}

} // namespace Platform
