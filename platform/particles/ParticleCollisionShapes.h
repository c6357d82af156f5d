#pragma once
// ParticleCollisionShapes: the physics world's colliders near a particle effect, taken once
// per step as plain shapes (boxes, balls, capsules, triangle meshes, else the collider's
// world box), and the first hit of a particle's move against them. Particles are many and
// colliders near an effect few, so each step gathers the colliders around the effect with
// one world query and then tests each particle's move in our own code, without a world
// query per particle. The lists are kept from step to step: a warmed-up step allocates
// nothing.
#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace Platform {

class Collider;
class MeshCollider;

class ParticleCollisionShapes {
public:
    struct Hit {
        Vector3 Point;     // where the particle's centre meets the surface (its radius out)
        Vector3 Normal;    // unit, facing the particle
        float Fraction = 1.f; // along the move, 0 .. 1
        int Shape = -1;
    };

    // Takes the solid colliders touching the sphere on the layers of the mask (triggers left
    // out), at most maxShapes of them in collider id order, as they stand now.
    void Gather(const Vector3& centre, float radius, uint32_t layerMask, int maxShapes);
    // Adds one collider as it stands now (Gather uses it; tests and tools may too).
    void Add(Collider& collider);
    void Clear() { _shapes.clear(); }
    // Makes room for maxShapes colliders up front, so that no step allocates.
    void Reserve(int maxShapes);

    // The first hit of a particle of the radius moving from a to b; false when none.
    bool Cast(const Vector3& a, const Vector3& b, float radius, Hit& hit) const;

    int Count() const { return static_cast<int>(_shapes.size()); }
    Collider* ColliderAt(int shape) const;
    uint64_t ColliderIdAt(int shape) const;

private:
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
    struct Shape {
        Kind ShapeKind = Kind::Box;
        Collider* Source = nullptr;
        uint64_t Id = 0;
        Bounds WorldBounds;       // widened by nothing; the cast widens by the radius
        Matrix4x4 ToWorld;        // box and mesh: local space of the collider's object
        Matrix4x4 ToLocal;
        Vector3 Center;           // box (local), sphere (world)
        Vector3 Half;             // box half size (local)
        Vector3 LocalPerWorld;    // box: local units per world unit along each local axis
        Vector3 AxisA, AxisB;     // capsule segment (world)
        float Radius = 0.f;       // sphere and capsule (world)
        const MeshCollider* Mesh = nullptr;
    };

    bool CastBox(const Shape& s, const Vector3& a, const Vector3& b, float radius, Hit& hit) const;
    bool CastSphere(const Vector3& centre, float sphereRadius, const Vector3& a, const Vector3& b, Hit& hit) const;
    bool CastCapsule(const Shape& s, const Vector3& a, const Vector3& b, float radius, Hit& hit) const;
    bool CastMesh(const Shape& s, const Vector3& a, const Vector3& b, Hit& hit) const;

    std::vector<Shape> _shapes;
    std::vector<Collider*> _found;
};

} // namespace Platform
