#pragma once
// SplineTube: a spline in its object's local space with a tube mesh generated along it (see
// TubeMeshBuilder), drawn by a mesh renderer. Rebuild() makes the mesh again at once from the
// spline, in place: the mesh keeps its identity and its storage. Control points can be read
// and written in world space (a write only moves the point; Rebuild() brings the mesh along).
// Lengths are along the spline in its object's units (the object is not meant to be scaled).
// A copy has a mesh of its own, which its remapped renderer draws.
#include <memory>
#include <vector>

#include "platform/math/Spline.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TubeMeshBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {

class SplineTube : public Component {
public:
    PLATFORM_CLONEABLE(SplineTube)

    SplineTube();
    SplineTube(const SplineTube& other);

    TubeShape Shape;
    // Draws the mesh; Rebuild() hands it the mesh when it draws another one.
    Ref<MeshRenderer> meshRenderer;

    const Spline& GetSpline() const { return _spline; }
    // New control points (local space); the mesh is rebuilt.
    void SetControlPoints(std::vector<Vector3> localPoints);
    int ControlPointCount() const { return _spline.ControlPointCount(); }
    // The world position of a control point (a bad index: the object's position).
    Vector3 ControlPointWorld(int index) const;
    // Moves a control point to a world position (a bad index is ignored); no rebuild.
    void SetControlPointWorld(int index, const Vector3& world);

    float Length() const { return _spline.Length(); }
    // The spline's percent reached by travelling distance from startPercent.
    float Travel(float startPercent, float distance) const { return _spline.Travel(startPercent, distance); }
    // A sample with its position and directions in world space.
    SplineSample EvaluateWorld(float percent) const;

    // Makes the mesh again from the spline now (with fewer than two points it is empty).
    void Rebuild();
    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }

    void OnCloned(const CloneContext& context) override;

private:
    Spline _spline;
    std::shared_ptr<Mesh> _mesh;
    TubeMeshBuilder::Buffers _buffers;
};

} // namespace Platform
