#pragma once
// MeshCollider: a shape from a triangle mesh in the object's local space. Convex: the
// convex hull of the vertices (can move with any body). Not convex: the triangles
// themselves, for static colliders and kinematic bodies; on a dynamic body the convex
// hull is used instead (with a warning line). Triangles with an index out of range are
// dropped with an error line.
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace Platform {

class MeshCollider : public Collider {
public:
    PLATFORM_CLONEABLE(MeshCollider)
    MeshCollider();
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    // Three indices per triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale, bool onMovingBody) override;
    Vector3 ShapeCenter() const override { return Vector3::Zero(); }
    bool IsConcave() const override { return !_convex; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
    bool _convex = false;
    // Bullet's view of the triangles and their tree; kept alive while the shape uses them.
    std::vector<float> _meshPoints;
    std::vector<int> _meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> _meshArray;
    std::unique_ptr<btBvhTriangleMeshShape> _meshTree;
};

} // namespace Platform
