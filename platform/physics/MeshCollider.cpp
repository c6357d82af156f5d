/*
 * Builds Bullet's shape for a triangle mesh, either the convex hull of the vertices or a tree over
 * the triangles. SetMesh and SetConvex store the authored data and report a change; the physics
 * world calls BuildShape later, when it takes the collider in. The triangle form is a chain of
 * borrowed data: the scaled shape points at the tree, the tree at the index array, and that at the
 * two flat vectors kept here, so these must outlive the shape.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

MeshCollider::MeshCollider() = default;

// The flat arrays and the tree stay empty in the copy, because Bullet's objects point into the
// arrays of the collider that built them; the copy builds its own.
MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), _vertices(other._vertices), _indices(other._indices), _convex(other._convex) {}

// This cannot be left to the base destructor, which runs after the members here are gone. An id of
// 0 means the collider was never registered.
MeshCollider::~MeshCollider() {
    // Out of the world before the triangles the shape points at go.
    if (Id() != 0) PhysicsWorld::Get().ForgetCollider(*this);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == _convex) return;
    _convex = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3&, bool onMovingBody) {
    // Only finite points count.
    std::vector<btVector3> points;
    points.reserve(_vertices.size());
    for (const Vector3& v : _vertices)
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) points.emplace_back(v.x, v.y, v.z);
    if (points.size() != _vertices.size()) Log::Error("MeshCollider on " + Object().Name() + ": vertices that are not numbers were dropped");

    bool hull = _convex;
    if (!hull && onMovingBody) {
        Log::Warning("MeshCollider on " + Object().Name() + ": a dynamic body uses the convex hull of its mesh");
        hull = true;
    }
    if (hull) {
        if (points.size() < 4) {
            Log::Error("MeshCollider on " + Object().Name() + ": a convex mesh needs at least 4 points; no shape");
            return nullptr;
        }
        // The stride is that of btVector3, whose fourth float is padding.
        auto shape = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()), sizeof(btVector3));
        shape->setMargin(0.01f);
        shape->optimizeConvexHull();
        return shape;
    }

    _meshPoints.clear();
    _meshIndices.clear();
    int dropped = 0;
    const size_t vertexCount = _vertices.size();
    // Leftover indices count as one bad triangle: 7 indices give two triangles and one drop.
    if (_indices.size() % 3 != 0) ++dropped;
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            const int index = _indices[i + k];
            if (index < 0 || static_cast<size_t>(index) >= vertexCount) ok = false;
            else {
                // Indices refer to the authored vertices, not to the filtered points, whose places
                // shift when a vertex is dropped.
                const Vector3& v = _vertices[static_cast<size_t>(index)];
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) ok = false;
            }
        }
        if (!ok) {
            ++dropped;
            continue;
        }
        // Corners are written out per triangle, so the indices just count up: two triangles
        // sharing an edge give 6 points and indices 0 to 5.
        for (size_t k = 0; k < 3; ++k) _meshIndices.push_back(static_cast<int>(_meshIndices.size()));
        for (size_t k = 0; k < 3; ++k) {
            const Vector3& v = _vertices[static_cast<size_t>(_indices[i + k])];
            _meshPoints.push_back(v.x);
            _meshPoints.push_back(v.y);
            _meshPoints.push_back(v.z);
        }
    }
    if (dropped > 0)
        Log::Error("MeshCollider on " + Object().Name() + ": " + std::to_string(dropped) + " bad triangles were dropped");
    if (_meshIndices.empty()) {
        Log::Error("MeshCollider on " + Object().Name() + ": no triangles; no shape");
        return nullptr;
    }
    _meshTree.reset(); // the old shape (if any) was already dropped by the world
    // Bullet keeps these pointers and copies nothing, so both vectors must be complete here and
    // stay unchanged while the tree lives.
    _meshArray = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(_meshIndices.size() / 3), _meshIndices.data(),
                                                              static_cast<int>(3 * sizeof(int)),
                                                              static_cast<int>(_meshPoints.size() / 3), _meshPoints.data(),
                                                              static_cast<int>(3 * sizeof(float)));
    _meshTree = std::make_unique<btBvhTriangleMeshShape>(_meshArray.get(), true);
    return std::make_unique<btScaledBvhTriangleMeshShape>(_meshTree.get(), btVector3(1, 1, 1));
}

} // namespace Platform
