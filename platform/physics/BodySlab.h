#pragma once
// BodySlab: where the physics world keeps its Bullet bodies: cache-line slots in large blocks,
// the lowest free one handed out first. Bullet walks every body several times a step; kept
// close together in memory (and walked in the order of their places, see
// PhysicsWorld::DynamicsWorld::OrderObjects) they are fetched ahead by the processor instead
// of one by one, as bodies made at scattered times across the heap are not. Internal to
// platform/physics; single-threaded, like the world.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>

namespace Platform {

class BodySlab {
public:
    // Gives a body's slot back (the body is destroyed first).
    struct Release {
        void operator()(btRigidBody* body) const;
    };
    using Body = std::unique_ptr<btRigidBody, Release>;

    static Body Make(const btRigidBody::btRigidBodyConstructionInfo& info);
    static size_t SlotsInUse();
};

} // namespace Platform
