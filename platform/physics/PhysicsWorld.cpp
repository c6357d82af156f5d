/*
 * Mirrors the scene's colliders and bodies into one Bullet world, steps it, writes the results
 * back and turns contacts into component hooks. Enabled colliders and bodies wait in queues until
 * Sync, which attaches shapes, rebuilds bodies and compares transform versions; Step then runs
 * Bullet, WriteBack, CollectContacts and Dispatch in that order. Events carry collider ids instead
 * of pointers, so a collider forgotten by a hook is simply not found. Queries sync first and
 * resolve Bullet objects to colliders through ColliderOf or the PhysicsObject record in the user
 * pointer. _syncing, _stepping and _dispatching guard against re-entry.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

// The user pointer is set where the world makes a Bullet object (CreateBodyObject and Attach). A
// null object or an unset pointer gives null, and callers must cope with that.
const PhysicsObject* RecordOf(const btCollisionObject* object) {
    return object ? static_cast<const PhysicsObject*>(object->getUserPointer()) : nullptr;
}

// The pair filter's word of an object (see PhysicsWorld::RefreshFilterWord), read here for
// the combine modes of its material.
constexpr int FilterMagic = 0x5A000000, FilterMagicMask = static_cast<int>(0xFF000000u);
// The user index holds the flags in bits 0 to 4, the layer in 8 to 12, the bounce mode in 16 and
// 17, the friction mode in 18 and 19 and the magic in the top byte. A static trigger on layer 5
// with Average modes gives 0x5A00050A.
constexpr int FilterEmpty = 1 << 0, FilterTrigger = 1 << 1, FilterHasBody = 1 << 2, FilterFixed = 1 << 3,
              FilterBadLayer = 1 << 4;
constexpr int FilterLayerShift = 8, FilterBounceShift = 16, FilterFrictionShift = 18;

// The pair filter's group word, kept as the filter group of the object's broadphase handle
// (see PhysicsWorld::PairGroup): the flags above in bits 0-4, the layer in 5-9, a tag of the
// body it moves with in 10-27, and a magic in 28-31 that none of Bullet's own group values has.
constexpr uint32_t GroupMagic = 0xA0000000u, GroupMagicMask = 0xF0000000u;
// The same static trigger on layer 5 has the group word 0xA00000AA: flags 0x0A, layer 5 shifted by
// 5 to 0xA0, and no body tag.
constexpr uint32_t GroupFlags = 0x1Fu, GroupBodyMask = 0x0FFFFC00u;
constexpr int GroupLayerShift = 5, GroupBodyShift = 10;

// An object whose index was not filled by RefreshFilterWord lacks the magic, and the callbacks
// below then fall back on the records.
bool HasFilterWord(const btCollisionObject* o) { return (o->getUserIndex() & FilterMagicMask) == FilterMagic; }
PhysicMaterialCombine ModeAt(const btCollisionObject* o, int shift) {
    return static_cast<PhysicMaterialCombine>((o->getUserIndex() >> shift) & 3);
}

// Called by Bullet for every new contact point: the object's own friction and bounce (its
// material's) and the modes in its filter word sit together, so the record is not read.
btScalar CombineBounce(const btCollisionObject* a, const btCollisionObject* b) {
    // The mode with the higher enum value wins: bounce 0.8 with Average against 0.5 with Maximum
    // gives 0.8. The clamp keeps a material above 1 from adding speed at a contact.
    if (HasFilterWord(a) && HasFilterWord(b))
        return std::clamp(PhysicMaterial::Combine(a->getRestitution(), b->getRestitution(), ModeAt(a, FilterBounceShift),
                                                  ModeAt(b, FilterBounceShift)),
                          0.f, 1.f);
    const PhysicsObject* ra = RecordOf(a);
    const PhysicsObject* rb = RecordOf(b);
    // Without a record on both sides there are no modes to go by, so the two values are
    // multiplied.
    if (!ra || !rb) return a->getRestitution() * b->getRestitution();
    const float v = PhysicMaterial::Combine(ra->Material.Bounciness, rb->Material.Bounciness, ra->Material.BounceCombine,
                                            rb->Material.BounceCombine);
    return std::clamp(v, 0.f, 1.f);
}

// Takes the same path as CombineBounce, but friction may go above 1, up to 10.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    if (HasFilterWord(a) && HasFilterWord(b))
        return std::clamp(PhysicMaterial::Combine(a->getFriction(), b->getFriction(), ModeAt(a, FilterFrictionShift),
                                                  ModeAt(b, FilterFrictionShift)),
                          0.f, 10.f);
    const PhysicsObject* ra = RecordOf(a);
    const PhysicsObject* rb = RecordOf(b);
    if (!ra || !rb) return a->getFriction() * b->getFriction();
    const float v = PhysicMaterial::Combine(ra->Material.Friction, rb->Material.Friction, ra->Material.FrictionCombine,
                                            rb->Material.FrictionCombine);
    return std::clamp(v, 0.f, 10.f);
}

// Per-second velocity factor 1 / (1 + drag * step) as Bullet's damping (v *= (1 - d) ^ step).
float DampingFor(float drag, float step) {
    // Written as negated comparisons so that a NaN drag or step gives no damping either.
    if (!(drag > 0.f) || !(step > 0.f)) return 0.f;
    // Drag 1 with a step of 0.02 must leave 1 / 1.02 of the speed. d = 1 - 1.02 ^ -50, about
    // 0.628, and Bullet's (1 - d) ^ 0.02 gives the 0.980 back. It is done in double because the
    // exponent is large when the step is short.
    const double d = 1.0 - std::pow(1.0 + static_cast<double>(drag) * step, -1.0 / static_cast<double>(step));
    return static_cast<float>(std::clamp(d, 0.0, 1.0));
}

// A trigger only asks whether a ball is in it. Bullet's general convex test finds that for a
// sphere in a box by GJK and then, with the ball inside, by the far dearer penetration search
// (EPA), every step for every ball resting in a trigger box. The exact sphere-box test gives
// the same answer (the same rounded box, the same contact margin) at a fraction of the cost.
// Solid pairs keep Bullet's choice, so the balls' response is unchanged.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // The algorithm stays with its pair, so this choice is made while the pair is new; Bullet's
    // default callback uses an algorithm that is already there as it is.
    if (pair.m_algorithm == nullptr) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const PhysicsObject* ra = RecordOf(a);
        const PhysicsObject* rb = RecordOf(b);
        const int ta = a->getCollisionShape()->getShapeType(), tb = b->getCollisionShape()->getShapeType();
        const bool sphereBox = (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) ||
                               (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE);
        // The dispatcher is asked before anything is allocated, so a pair that Bullet would reject
        // gets no algorithm.
        if (sphereBox && ra && rb && (ra->Trigger || rb->Trigger) && dispatcher.needsCollision(a, b)) {
            const btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
            const btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
            btCollisionAlgorithmConstructionInfo ci;
            ci.m_dispatcher1 = &dispatcher;
            ci.m_manifold = nullptr;
            // The memory comes from the dispatcher because Bullet also frees the algorithm through
            // it when the pair goes. The last constructor argument tells that the box is body 0
            // and the sphere body 1.
            void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(btSphereBoxCollisionAlgorithm));
            pair.m_algorithm = new (memory) btSphereBoxCollisionAlgorithm(nullptr, ci, &wa, &wb, ta == BOX_SHAPE_PROXYTYPE);
        }
    }
    // Still needed for the pairs handled above: this call runs the algorithm and fills in the
    // contacts.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The tolerance for the position is a millionth of a unit. The absolute value is there because q
// and -q are the same rotation; without it such a pair would count as moved and wake a resting
// body.
bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) >= 1.f - 1e-7f;
}

// Gone: destroyed, or under an object being destroyed.
bool ObjectGone(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        if (o->IsDestroyed()) return true;
    return false;
}

bool ColliderGone(const Collider& c) { return c.IsDestroyed() || ObjectGone(c.Object()); }

// An object is within itself, so a collider on the body's own object passes.
bool IsWithin(const SceneObject& inner, const SceneObject& outer) {
    for (const SceneObject* o = &inner; o != nullptr; o = o->Parent())
        if (o == &outer) return true;
    return false;
}

// The pose holds position and rotation alone; the size goes into the shape, through ApplyScaling
// or BuildShape.
btTransform ColliderPose(const Collider& c, const Vector3& center) {
    const Transform& t = c.GetTransform();
    return ToBullet(t.TransformPoint(center), t.Rotation());
}

void ApplyScaling(btCollisionShape& shape, const Vector3& scaling) {
    shape.setLocalScaling(ToBullet(scaling));
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // Bullet's boxes keep their size with the margin inside; keep the margin small
        // against the box so tiny boxes stay boxes.
        auto& box = static_cast<btBoxShape&>(shape);
        // Read after the scaling, so that the margin fits the scaled size. A smallest half size of
        // 0.1 gives a margin of 0.01; from 0.4 up it stays at 0.04.
        const btVector3 half = box.getHalfExtentsWithMargin();
        const float smallest = std::min(half.x(), std::min(half.y(), half.z()));
        box.setMargin(std::clamp(smallest * 0.1f, 1e-4f, 0.04f));
    }
}

// Radius of the ball that fits inside a body's shape (continuous detection sweeps it).
float InnerRadius(const btCollisionShape& shape) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) return static_cast<const btSphereShape&>(shape).getRadius();
    btTransform identity;
    identity.setIdentity();
    btVector3 min, max;
    // Shapes other than a sphere use half the shortest side of their box at rest: sides of 2, 1
    // and 4 give 0.5.
    shape.getAabb(identity, min, max);
    const btVector3 half = (max - min) * 0.5f;
    return std::max(0.f, std::min(half.x(), std::min(half.y(), half.z())));
}

// Squared distance from p to the triangle abc (closest point by regions).
float TriangleDistance2(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // d1 to d6 are the projections of p, seen from the three corners, on the edges ab and ac.
    // Their signs tell whether a corner, an edge or the inside of the face is nearest. Later tests
    // rely on the earlier ones having failed, so the order must stay.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0.f && d2 <= 0.f) return ap.length2();
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0.f && d4 <= d3) return bp.length2();
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.f && d1 >= 0.f && d3 <= 0.f) {
        // Place along ab, 0 at a and 1 at b. With a at the origin, b = (2, 0, 0), c = (0, 2, 0)
        // and p = (0.5, -1, 0): d1 = 1, d3 = -3 and v = 0.25, so the nearest point is (0.5, 0, 0)
        // and the squared distance is 1.
        const float v = d1 / (d1 - d3);
        return (p - (a + ab * v)).length2();
    }
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0.f && d5 <= d6) return cp.length2();
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.f && d2 >= 0.f && d6 <= 0.f) {
        const float w = d2 / (d2 - d6);
        return (p - (a + ac * w)).length2();
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.f && (d4 - d3) >= 0.f && (d5 - d6) >= 0.f) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return (p - (b + (c - b) * w)).length2();
    }
    // The sum vanishes for a triangle without area, which has no face to project on. The distance
    // to a is used then, which avoids dividing by nearly zero below.
    const float denom = va + vb + vc;
    if (std::fabs(denom) < 1e-20f) return ap.length2();
    const float v = vb / denom, w = vc / denom;
    return (p - (a + ab * v + ac * w)).length2();
}

// Centre and Radius2 must be set, in the mesh's own space, before Bullet hands over triangles. Hit
// stays set once a triangle is near enough, and later ones skip the distance work.
struct SphereTriangleTest final : btTriangleCallback {
    btVector3 Centre;
    float Radius2 = 0.f;
    bool Hit = false;
    void processTriangle(btVector3* triangle, int, int) override {
        if (!Hit && TriangleDistance2(Centre, triangle[0], triangle[1], triangle[2]) <= Radius2) Hit = true;
    }
};

// Gathers the Bullet objects of the broadphase leaves that the tree walk reaches. These are
// candidates by their bounds; OverlapSphere does the exact test afterwards. Out must be set first.
struct LeafCollector final : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    std::vector<btCollisionObject*>* Out = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        Out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
};

} // namespace

// ----------------------------------------------------------------------------------------
// Construction

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may outlive any static destruction order.
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();
        // Whoever asks for the world first also gets the frame loop's hook. Install must not call
        // Get in its turn, as the static is still being made here.
        Physics::Install();
        return w;
    }();
    return *world;
}

// Built in order of dependence: the dispatcher takes the configuration, and the world takes the
// dispatcher, broadphase, solver and configuration. All are handed over as plain pointers, so they
// must live as long as the world.
PhysicsWorld::PhysicsWorld() {
    btDefaultCollisionConstructionInfo info;
    // The pools for manifolds and algorithms have a fixed size; when one is full, Bullet takes
    // further ones from the general heap.
    info.m_defaultMaxPersistentManifoldPoolSize = 8192;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 8192;
    _config = std::make_unique<btDefaultCollisionConfiguration>(info);
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _dispatcher->setNearCallback(&NearCallback);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    _world->setGravity(ToBullet(_gravity));
    // Static objects only move when we move them (and then we update their bounds).
    _world->setForceUpdateAllAabbs(false);
    _filter.World = this;
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&_filter);
    // These callbacks are globals of Bullet and not settings of this world, so they would also be
    // called for objects of another Bullet world in the process. That is why they cope with
    // objects that have no record.
    gCalculateCombinedRestitutionCallback = &CombineBounce;
    gCalculateCombinedFrictionCallback = &CombineFriction;
    // All bits set: the 32 layers all meet each other until SetLayerCollision clears a bit.
    _matrix.fill(0xFFFFFFFFu);
    _stepLength = Time::FixedDelta();

    // Reserved up front so that registering, stepping and querying need no new memory for these
    // lists until they outgrow it.
    _colliders.reserve(1024);
    _bodies.reserve(1024);
    _pendingColliders.reserve(256);
    _pendingBodies.reserve(256);
    _reshaped.reserve(256);
    _byId.reserve(4096);
    _pairs.reserve(4096);
    _previousPairs.reserve(4096);
    _events.reserve(512);
    _candidates.reserve(256);
    _overlapResults.reserve(256);
    _predictive.reserve(64);
    _nodeStack.reserve(128);
}

// ----------------------------------------------------------------------------------------
// Pair filter

// Bullet asks the filter about every pair of overlapping bounds on every step, thousands of
// times with many balls. What it needs is kept in the broadphase handles it is handed (their
// filter group, which nothing else here reads), so that for most pairs the answer needs no
// other memory: not the Bullet objects, their shapes or their records. RefreshFilterWord says
// what the group holds; the same flags and the material's combine modes also sit in the Bullet
// object's user index, for the friction and bounce callbacks.

void PhysicsWorld::RefreshFilterWord(PhysicsObject& o) {
    // Must run after a change to the object's shape, trigger flag, body, kinematic state, layer or
    // material modes. The quick filter and the combine callbacks trust the packed word and do not
    // look at the record.
    btRigidBody& rb = *o.Object;
    int word = FilterMagic;
    if (rb.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE) word |= FilterEmpty;
    if (o.Trigger) word |= FilterTrigger;
    if (o.Body != nullptr) word |= FilterHasBody;
    if (rb.isStaticOrKinematicObject()) word |= FilterFixed;
    // A layer outside 0 to 31 would spill into the neighbouring bits, so it becomes a flag
    // instead, and the filter refuses the object's pairs.
    if (o.Layer < 0 || o.Layer >= 32)
        word |= FilterBadLayer;
    else
        word |= o.Layer << FilterLayerShift;
    word |= static_cast<int>(o.Material.BounceCombine) << FilterBounceShift;
    word |= static_cast<int>(o.Material.FrictionCombine) << FilterFrictionShift;
    rb.setUserIndex(word);
    // Who it is may have changed: nothing is known of what it hears (see NoteHeard).
    rb.setUserIndex3(-1);
    // An object already in the broadphase gets its new group at once; one that is not there yet
    // gets it from AddObject.
    if (btBroadphaseProxy* handle = rb.getBroadphaseHandle()) handle->m_collisionFilterGroup = PairGroup(o);
}

int PhysicsWorld::PairGroup(const PhysicsObject& o) {
    // Built from the user index, so RefreshFilterWord must have filled that first. The body tag is
    // 18 bits of the body's address from bit 4 up: an address ending in 0x1234560 gives 0x23456.
    const auto word = static_cast<uint32_t>(o.Object->getUserIndex());
    uint32_t group = GroupMagic | (word & GroupFlags);
    if ((word & FilterBadLayer) == 0) group |= ((word >> FilterLayerShift) & 31u) << GroupLayerShift;
    // The body it moves with, to tell two pieces of one body apart cheaply; equal tags are
    // checked in full (two bodies can share these bits of their addresses).
    group |= (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o.Body) >> 4) << GroupBodyShift) & GroupBodyMask;
    return static_cast<int>(group);
}

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto wa = static_cast<uint32_t>(a->m_collisionFilterGroup), wb = static_cast<uint32_t>(b->m_collisionFilterGroup);
    // The slow way through the records. It is taken when a handle lacks the magic, and when two
    // equal body tags leave open whether there is one body or two.
    const auto full = [this, a, b] {
        return World->Meets(*static_cast<const btCollisionObject*>(a->m_clientObject),
                            *static_cast<const btCollisionObject*>(b->m_clientObject));
    };
    if ((wa & GroupMagicMask) != GroupMagic || (wb & GroupMagicMask) != GroupMagic) return full();
    if (((wa | wb) & FilterEmpty) != 0) return false;
    // Different tags prove different bodies. Equal tags prove nothing, so Meets compares the
    // pointers.
    if (((wa & wb) & FilterHasBody) != 0 && ((wa ^ wb) & GroupBodyMask) == 0) return full();
    if (((wa | wb) & FilterBadLayer) != 0) return false;
    if (!World->LayersMeet(static_cast<int>((wa >> GroupLayerShift) & 31u), static_cast<int>((wb >> GroupLayerShift) & 31u)))
        return false;
    // A pair with a trigger needs a body on at least one side, and a kinematic one is enough.
    // Solid pairs go on to the next line, which refuses two objects that are both static or
    // kinematic.
    if (((wa | wb) & FilterTrigger) != 0) return ((wa | wb) & FilterHasBody) != 0;
    return ((wa & wb) & FilterFixed) == 0;
}

// Must give the same answer as the quick tests above for the same pair, since either may decide
// it. A trigger and the compound it moves with have the same Body and so never meet.
bool PhysicsWorld::Meets(const btCollisionObject& a, const btCollisionObject& b) const {
    const PhysicsObject* ra = RecordOf(&a);
    const PhysicsObject* rb = RecordOf(&b);
    if (!ra || !rb) return false;
    if (ra->Body != nullptr && ra->Body == rb->Body) return false;
    if (a.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
        b.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
        return false;
    if (!LayersMeet(ra->Layer, rb->Layer)) return false;
    if (ra->Trigger || rb->Trigger) return ra->Body != nullptr || rb->Body != nullptr;
    return !a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject();
}

// Row a, bit b. SetLayerCollision keeps the matrix symmetric, so the order of the two layers does
// not matter. A bad layer meets nothing.
bool PhysicsWorld::LayersMeet(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (_matrix[static_cast<size_t>(a)] >> static_cast<unsigned>(b) & 1u) != 0;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Physics: bad layer in SetLayerCollision: " + std::to_string(a) + ", " + std::to_string(b));
        return;
    }
    // Setting a value that already holds leaves _matrixChanged alone, which spares the next sync
    // from re-adding the objects.
    if (GetLayerCollision(a, b) == collide) return;
    // Both halves of the matrix are written: for layers 2 and 5, bit 5 in row 2 and bit 2 in row
    // 5. When a equals b, the two writes hit the same bit.
    const uint32_t bitB = 1u << static_cast<unsigned>(b), bitA = 1u << static_cast<unsigned>(a);
    if (collide) {
        _matrix[static_cast<size_t>(a)] |= bitB;
        _matrix[static_cast<size_t>(b)] |= bitA;
    } else {
        _matrix[static_cast<size_t>(a)] &= ~bitB;
        _matrix[static_cast<size_t>(b)] &= ~bitA;
    }
    // Pairs in Bullet's cache were accepted under the old matrix. The next Sync re-adds the
    // objects so that their pairs are filtered afresh.
    _matrixChanged = true;
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const { return LayersMeet(a, b); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    // A value that is not finite would get into the velocities of the falling bodies within one
    // step, so the old gravity stays.
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::Error("Physics: gravity is not a number; kept");
        return;
    }
    if (gravity == _gravity) return;
    _gravity = gravity;
    // Bullet passes the new value on to its awake bodies that do not opt out of world gravity.
    _world->setGravity(ToBullet(gravity));
    // Bullet skips sleeping bodies; they get it too.
    for (Rigidbody* b : _bodies)
        if (b->_object && b->_useGravity && !b->_isKinematic) b->_object->Object->setGravity(ToBullet(gravity));
}

void PhysicsWorld::ResetSettings() {
    SetGravity({0.f, -9.81f, 0.f});
    // b starts at a because one call writes both halves of the matrix.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) SetLayerCollision(a, b, true);
    _autoSimulation = true;
}

// ----------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::QueueCollider(Collider& c) {
    // The flag stands for membership in the list, so a collider is listed at most once and
    // UnqueueCollider can skip the search.
    if (c._queued) return;
    c._queued = true;
    _pendingColliders.push_back(&c);
}

void PhysicsWorld::UnqueueCollider(Collider& c) {
    if (!c._queued) return;
    c._queued = false;
    std::erase(_pendingColliders, &c);
}

void PhysicsWorld::QueueBody(Rigidbody& b) {
    if (b._queued) return;
    b._queued = true;
    _pendingBodies.push_back(&b);
}

void PhysicsWorld::UnqueueBody(Rigidbody& b) {
    if (b._queued) {
        b._queued = false;
        std::erase(_pendingBodies, &b);
    }
    // The body may be waiting for FinishReshape as well. A pointer left in either list would still
    // be used by the next sync.
    if (b._reshapeQueued) {
        b._reshapeQueued = false;
        std::erase(_reshaped, &b);
    }
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._registryIndex >= 0) return;
    // The id is given at the first registration and kept through later disabling and enabling, so
    // the collider keeps its place in the order of queries and events.
    if (c._id == 0) {
        c._id = ++_nextColliderId;
        _byId.emplace(c._id, &c);
        c._known = true;
    }
    c._registryIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
    // The shape waits for the next sync, so settings changed until then cost no second build.
    QueueCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    Detach(c);
    UnqueueCollider(c);
    if (c._registryIndex >= 0) {
        const size_t i = static_cast<size_t>(c._registryIndex);
        // The last entry moves into the gap and learns its new place. When c is itself the last
        // one it is moved onto itself, so its own index must be cleared after this and not before.
        _colliders[i] = _colliders.back();
        _colliders[i]->_registryIndex = static_cast<int>(i);
        _colliders.pop_back();
        c._registryIndex = -1;
    }
}

void PhysicsWorld::ForgetCollider(Collider& c) {
    // Dispatch and Deliver compare this count to notice that a hook has made colliders go, after
    // which the references they hold may dangle. The flag keeps a second call for the same
    // collider from counting again.
    if (c._known) ++_forgets;
    RemoveCollider(c);
    // The collider keeps its number and the number is not given out again, so a late FindCollider
    // with it finds nothing instead of another collider.
    if (c._id != 0) _byId.erase(c._id);
    c._known = false;
}

Collider* PhysicsWorld::FindCollider(uint64_t id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

void PhysicsWorld::InvalidateCollider(Collider& c) {
    // A collider that is not registered needs nothing: AddCollider will queue it.
    if (c._registryIndex < 0) return;
    // Detach frees the old shape now, and Attach builds the new one at the next sync. In between
    // the collider has no shape and no place in the Bullet world.
    Detach(c);
    QueueCollider(c);
}

void PhysicsWorld::CreateBodyObject(Rigidbody& b) {
    // Made once. RemoveBody takes the object out of the world but keeps it, so settings can still
    // be applied to a body that is not registered.
    if (b._object) return;
    auto o = std::make_unique<PhysicsObject>(PhysicsObject::Role::Body);
    o->Body = &b;
    const Transform& t = b.GetTransform();
    o->Target = ToBullet(t.Position(), t.Rotation());
    // Starts with the empty shape; the real one comes in RebuildBody once the colliders are
    // attached. No motion state is given, because ApplyBodySettings sets one when the body is
    // kinematic.
    btRigidBody::btRigidBodyConstructionInfo info(b._mass, nullptr, &_emptyShape, btVector3(0, 0, 0));
    info.m_startWorldTransform = o->Target;
    o->Object = BodySlab::Make(info);
    // The record lives on the heap, so this pointer stays good when the unique_ptr moves into the
    // body below.
    o->Object->setUserPointer(o.get());
    o->Layer = b.Object().Layer();
    b._object = std::move(o);
    ApplyBodySettings(b);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b._registryIndex >= 0) return;
    CreateBodyObject(b);
    // Room for a few colliders now, so colliders enabled later (a ball's glyphs) grow nothing.
    b._solids.reserve(4);
    b._allColliders.reserve(4);
    // Registered before the colliders below are looked at, since FindBody passes over a body
    // without an index.
    b._registryIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(&b);
    QueueBody(b);
    // Colliders below that are static or belong to a body further up now belong here.
    std::vector<Collider*> below;
    b.Object().GetComponentsInChildren<Collider>(below, false);
    // A collider that is still queued needs nothing here, as Attach will look for its body. One
    // that belongs to a nearer body is re-attached too and finds the same owner again.
    for (Collider* c : below)
        if (c->_registryIndex >= 0 && c->_attached && c->_body != &b) InvalidateCollider(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (b._registryIndex < 0) return;
    UnqueueBody(b);
    const size_t i = static_cast<size_t>(b._registryIndex);
    _bodies[i] = _bodies.back();
    _bodies[i]->_registryIndex = static_cast<int>(i);
    _bodies.pop_back();
    // Cleared before the colliders are invalidated: Detach then skips rebuilding this body, and
    // FindBody no longer returns it.
    b._registryIndex = -1;
    if (b._object) RemoveObject(*b._object);
    b._inWorld = false;
    // Its colliders look for another owner (or become static) at the next sync.
    const std::vector<Collider*> colliders = b._allColliders;
    // Walked on a copy, because Detach takes the collider out of the body's own list.
    for (Collider* c : colliders) InvalidateCollider(*c);
    b._solids.clear();
    b._attachedOwn.clear();
    b._allColliders.clear();
    if (b._object) {
        // The colliders' shapes have been freed by now, so neither the Bullet object nor the
        // compound may go on pointing at them.
        b._object->Object->setCollisionShape(&_emptyShape);
        b._object->Single = nullptr;
    }
    if (b._compound)
        while (b._compound->getNumChildShapes() > 0) b._compound->removeChildShapeByIndex(b._compound->getNumChildShapes() - 1);
}

void PhysicsWorld::SetBodyKinematic(Rigidbody& b) {
    if (!b._object) return;
    btRigidBody& rb = *b._object->Object;
    if (b._isKinematic) {
        // From here the transform leads; start the sweep from where the body is.
        b._object->Target = rb.getWorldTransform();
        // Bullet works out a kinematic object's velocity from the difference between this
        // placement and the next one. A stale value here would show up as a false push in the
        // first step.
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
    } else {
        // Drops the velocity that came from the kinematic sweep, so a released body starts from
        // rest.
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Outside the world there is nothing to re-add. AddBody queues the body for a rebuild, which
    // applies the settings again with the real shape.
    if (b._registryIndex < 0) {
        ApplyBodySettings(b);
        return;
    }
    // Concave colliders switch between own objects and hull children. Invalidating one may
    // change the body's list, so it is walked on a copy, made only when there is one (balls
    // turn kinematic when they are ground; their spheres need no copy).
    if (std::any_of(b._allColliders.begin(), b._allColliders.end(), [](const Collider* c) { return c->IsConcave(); })) {
        const std::vector<Collider*> colliders = b._allColliders;
        for (Collider* c : colliders)
            if (c->IsConcave()) InvalidateCollider(*c);
    }
    if (b._inWorld) {
        // Taken out and put back because the broadphase mask and the pairs already accepted depend
        // on the kinematic state.
        RemoveObject(*b._object);
        ApplyBodySettings(b);
        AddObject(*b._object);
    } else {
        ApplyBodySettings(b);
    }
}

void PhysicsWorld::TeleportBody(Rigidbody& b, const btTransform& pose, bool sweep) {
    if (!b._object) return;
    PhysicsObject& o = *b._object;
    btRigidBody& rb = *o.Object;
    // The motion state hands Target to Bullet in the next step of a kinematic object, so a pose
    // set on the Bullet object alone would be undone there.
    o.Target = pose;
    if (sweep && b._isKinematic)
        rb.setWorldTransform(pose); // Bullet sweeps from the last step's placement
    else
        rb.setCenterOfMassTransform(pose);
    // Bullet does not simulate a sleeping body, so without this it could hang in the air at its
    // new place.
    if (!b._isKinematic) rb.activate(true);
    if (o.InWorld) _world->updateSingleAabb(&rb);
}

void PhysicsWorld::ApplyDamping(Rigidbody& b, float step) {
    if (!b._object) return;
    b._object->Object->setDamping(DampingFor(b._drag, step), DampingFor(b._angularDrag, step));
    // The step is remembered with the damping because the same drag gives another factor for
    // another step length.
    b._dampedStep = step;
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& b) {
    if (!b._object) return;
    btRigidBody& rb = *b._object->Object;
    const btCollisionShape* shape = rb.getCollisionShape();
    if (b._isKinematic) {
        // setMassProps with mass 0 marks the object static, so the static flag is cleared after
        // this call and not before it.
        rb.setMassProps(0.f, btVector3(0, 0, 0));
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMotionState(b._object.get());
        // Bullet does not read the motion state of a sleeping object, so a kinematic one must stay
        // awake to follow its transform.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // The empty shape has no inertia to give, and Bullet asserts when asked for it. The zero
        // that stays means torques do not turn such a body.
        if (shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(b._mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        rb.setMassProps(b._mass, inertia);
        rb.updateInertiaTensor();
        rb.setMotionState(nullptr);
        // Undoes the setting from the kinematic branch so that the body can fall asleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    const bool gravity = b._useGravity && !b._isKinematic;
    // Without the flag Bullet would give the world's gravity to the body again when it is added or
    // when the world's gravity changes.
    rb.setFlags(gravity ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Set after the mass, because Bullet stores gravity as a force, the mass times the
    // acceleration.
    rb.setGravity(gravity ? ToBullet(_gravity) : btVector3(0, 0, 0));

    // A factor of 0 blocks an axis. FreezePositionY alone gives (1, 0, 1), and the scaling below
    // turns a velocity of (3, -2, 0) into (3, 0, 0), so speed from before the freeze does not
    // linger.
    auto free = [&b](RigidbodyConstraints c) { return HasConstraint(b._constraints, c) ? 0.f : 1.f; };
    rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());

    ApplyDamping(b, _stepLength);
    RefreshFilterWord(*b._object); // its kinematic flag or shape may have changed

    if (b._detection == CollisionDetectionMode::Continuous && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        // A ball of radius 0.5 is swept once it moves more than 0.25 in a step, with a swept
        // radius of 0.4. Being smaller than the body, the swept ball does not reach a surface the
        // body is resting on.
        const float r = InnerRadius(*shape);
        rb.setCcdMotionThreshold(r * 0.5f);
        rb.setCcdSweptSphereRadius(r * 0.8f);
    } else {
        // A threshold of zero turns the sweep off.
        rb.setCcdMotionThreshold(0.f);
        rb.setCcdSweptSphereRadius(0.f);
    }
}

void PhysicsWorld::AddObject(PhysicsObject& o) {
    if (o.InWorld) return;
    // PairGroup below reads the word, so it is refreshed first. The object has no broadphase
    // handle yet, so the group is handed over with addRigidBody.
    RefreshFilterWord(o);
    // Bullet's own mask for the kind of body (queries that keep Bullet's group test pass as
    // before), and the pair filter's group, there before the first pairs are found.
    btRigidBody& rb = *o.Object;
    const bool dynamic = !rb.isStaticOrKinematicObject();
    const int mask = dynamic ? int(btBroadphaseProxy::AllFilter) : int(btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    _world->addRigidBody(&rb, PairGroup(o), mask);
    o.InWorld = true;
    // Tells Step that Bullet's lists are no longer sorted by address.
    _objectsChanged = true;
}

void PhysicsWorld::RemoveObject(PhysicsObject& o) {
    if (!o.InWorld) return;
    _world->removeRigidBody(o.Object.get());
    o.InWorld = false;
    _objectsChanged = true;
}

void PhysicsWorld::Readd(PhysicsObject& o) {
    // Bullet filters a pair when it is first found; removing and adding the object drops its
    // cached pairs and asks the filter again. A pair that still touches in the next step raises no
    // second start, because CollectContacts compares collider ids and not manifolds.
    if (!o.InWorld) return;
    RemoveObject(o);
    AddObject(o);
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    // The walk starts at the collider's own object, so the nearest body wins. A disabled body has
    // no registry index and is passed over.
    for (const SceneObject* o = &c.Object(); o != nullptr; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* r = dynamic_cast<Rigidbody*>(component.get()); r && r->_registryIndex >= 0 && !r->IsDestroyed())
                return r;
    return nullptr;
}

// ----------------------------------------------------------------------------------------
// Building

void PhysicsWorld::Attach(Collider& c) {
    // Cleared even when nothing gets attached, because ProcessQueues empties the list afterwards;
    // a flag left set would keep the collider from being queued again.
    c._queued = false;
    if (c._registryIndex < 0 || c._attached || !c.IsActiveAndEnabled()) return;
    Rigidbody* body = FindBody(c);
    // own means a Bullet object for this collider alone instead of a place in the body's shape. A
    // solid mesh on a dynamic body is not among these, because it is built as a hull, which can be
    // part of a compound.
    const bool own = c._isTrigger || body == nullptr || (c.IsConcave() && body->_isKinematic);
    const Transform& t = c.GetTransform();
    const Vector3 lossy = t.LossyScale();
    // The old shape goes first, since BuildShape may free data that it points at, such as
    // MeshCollider's tree.
    c._shape.reset();
    // The flag is true under a dynamic body whether or not the collider is a trigger, so a
    // triangle mesh used as a trigger there is tested by its hull.
    c._shape = c.BuildShape(lossy, body != nullptr && !body->_isKinematic);
    // The collider stays registered but unattached and is not tried again until something queues
    // it.
    if (!c._shape) return; // the collider said why
    if (!c.RebuildsOnScale()) ApplyScaling(*c._shape, c.ShapeScaling(lossy));
    c._appliedScale = lossy;
    // Recorded with the scale, so that the SyncCollider pass that follows finds nothing to do.
    c._syncedVersion = t.Version();
    c._body = body;
    c._attached = true;
    if (!own) {
        body->_solids.push_back(&c);
        body->_allColliders.push_back(&c);
        // The body is rebuilt after all queued colliders are attached, not once per collider.
        QueueBody(*body);
        return;
    }
    auto o = std::make_unique<PhysicsObject>(body ? PhysicsObject::Role::Attached : PhysicsObject::Role::Static);
    o->Body = body;
    o->Single = &c;
    o->Trigger = c._isTrigger;
    o->Layer = c.Object().Layer();
    o->Material = c._material;
    o->Target = ColliderPose(c, c.ShapeCenter());
    // Mass 0 makes the object static for Bullet. With a body above, the flags below turn it into a
    // kinematic one that can be moved along.
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, c._shape.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = o->Target;
    info.m_friction = c._material.Friction;
    info.m_restitution = c._material.Bounciness;
    o->Object = BodySlab::Make(info);
    btRigidBody& rb = *o->Object;
    rb.setUserPointer(o.get());
    int flags = rb.getCollisionFlags();
    if (body) {
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setMotionState(o.get());
        rb.forceActivationState(DISABLE_DEACTIVATION);
    }
    // Overlaps are still found and recorded, but the solver does not push anything apart.
    if (c._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    AddObject(*o);
    c._own = std::move(o);
    if (body) {
        body->_attachedOwn.push_back(&c);
        body->_allColliders.push_back(&c);
    }
}

void PhysicsWorld::Detach(Collider& c) {
    if (!c._attached) return;
    c._attached = false;
    // The Bullet object leaves the world before it is destroyed, and the shape it uses is freed
    // after both, at the end.
    if (c._own) {
        RemoveObject(*c._own);
        c._own.reset();
    }
    Rigidbody* body = c._body;
    c._body = nullptr;
    c._childIndex = -1;
    if (body) {
        // Asked before the lists change. A collider with its own object is no part of the body's
        // shape, so the body needs no rebuild when it goes.
        const bool solid = std::find(body->_solids.begin(), body->_solids.end(), &c) != body->_solids.end();
        std::erase(body->_solids, &c);
        std::erase(body->_attachedOwn, &c);
        std::erase(body->_allColliders, &c);
        // Rebuilt now: no compound may keep a shape that is about to go.
        if (solid) RebuildBody(*body);
    }
    c._shape.reset();
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    if (b._registryIndex < 0 || !b._object) return;
    if (b._queued) UnqueueBody(b);
    PhysicsObject& o = *b._object;
    btRigidBody& rb = *o.Object;
    // Out of the world while shape, mass and layer change; AddObject below puts it back and has
    // its pairs found again.
    RemoveObject(o);

    const Transform& bt = b.GetTransform();
    const Vector3 bodyPosition = bt.Position();
    const Quaternion bodyRotation = bt.Rotation();
    const Quaternion toBody = Quaternion::Inverse(bodyRotation);

    btCollisionShape* shape = &_emptyShape;
    o.Single = nullptr;
    if (b._compound)
        while (b._compound->getNumChildShapes() > 0) b._compound->removeChildShapeByIndex(b._compound->getNumChildShapes() - 1);
    // A lone collider centred on the body's own object is used as the body's shape directly,
    // without a compound around it. Its placement is then the body's, and Single tells the contact
    // and query code which collider it is.
    if (b._solids.size() == 1 && &b._solids[0]->Object() == &b.Object() && b._solids[0]->ShapeCenter() == Vector3::Zero()) {
        Collider& c = *b._solids[0];
        shape = c._shape.get();
        o.Single = &c;
        c._childIndex = 0;
        c._localPosition = Vector3::Zero();
        c._localRotation = Quaternion::Identity();
    } else if (!b._solids.empty()) {
        // The first argument turns off Bullet's tree over the children's bounds, so the children
        // are walked one by one.
        if (!b._compound) b._compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b._solids.size()));
        for (size_t i = 0; i < b._solids.size(); ++i) {
            Collider& c = *b._solids[i];
            const Transform& ct = c.GetTransform();
            // World centre brought into body space: with an unturned body at (1, 0, 0) and a
            // collider centre at (3, 2, 0) the child sits at (2, 2, 0).
            c._localPosition = toBody * (ct.TransformPoint(c.ShapeCenter()) - bodyPosition);
            c._localRotation = (toBody * ct.Rotation()).Normalized();
            // The child index must equal the place in _solids: ColliderOf and OverlapSphere go
            // from one to the other.
            c._childIndex = static_cast<int>(i);
            b._compound->addChildShape(ToBullet(c._localPosition, c._localRotation), c._shape.get());
        }
        shape = b._compound.get();
    }
    rb.setCollisionShape(shape);
    // A Bullet object has one friction and one bounce, so the material of the first solid collider
    // stands for the whole body.
    o.Material = b._solids.empty() ? PhysicMaterial{} : b._solids[0]->_material;
    rb.setFriction(o.Material.Friction);
    rb.setRestitution(o.Material.Bounciness);
    o.Layer = b.Object().Layer();
    o.Trigger = false;
    // Comes after setCollisionShape, because the inertia, the filter word and the swept radius are
    // taken from the shape.
    ApplyBodySettings(b);

    // The transform gives the pose for a dynamic body too, since WriteBack has put Bullet's last
    // placement there.
    const btTransform pose = ToBullet(bodyPosition, bodyRotation);
    if (b._isKinematic) {
        o.Target = pose;
        rb.setWorldTransform(pose);
    } else {
        rb.setCenterOfMassTransform(pose);
    }
    AddObject(o);
    rb.activate(true);
    b._inWorld = true;
    b._syncedVersion = bt.Version();
    // The placements above were worked out from these versions, so the next SyncCollider has
    // nothing to redo.
    for (Collider* c : b._solids) c->_syncedVersion = c->GetTransform().Version();
}

void PhysicsWorld::FinishReshape(Rigidbody& b) {
    b._reshapeQueued = false;
    if (!b._inWorld || !b._object) return;
    btRigidBody& rb = *b._object->Object;
    // SyncCollider moves children without refreshing the compound's bounds, so several moved
    // children cost a single recalculation here.
    if (b._compound && rb.getCollisionShape() == b._compound.get()) b._compound->recalculateLocalAabb();
    // Inertia and the swept radius depend on the new size and placement.
    ApplyBodySettings(b);
    if (!b._isKinematic) rb.activate(true);
    _world->updateSingleAabb(&rb);
}

void PhysicsWorld::ProcessQueues() {
    // Colliders come first, because attaching a solid one queues its body. Ten new colliders on
    // one body thus give one rebuild.
    for (size_t i = 0; i < _pendingColliders.size(); ++i) Attach(*_pendingColliders[i]);
    _pendingColliders.clear();
    for (size_t i = 0; i < _pendingBodies.size(); ++i) {
        Rigidbody* b = _pendingBodies[i];
        // Cleared before the rebuild, which would otherwise erase the body from the list being
        // walked.
        b->_queued = false;
        RebuildBody(*b);
    }
    _pendingBodies.clear();
}

void PhysicsWorld::FlushBody(Rigidbody&) {
    // During a sync the queues are already being worked through. Otherwise both are processed
    // whole and not just the entries of this body, as its colliders may still be waiting too.
    if (_syncing) return;
    ProcessQueues();
}

// ----------------------------------------------------------------------------------------
// Sync with the transforms

void PhysicsWorld::SyncForQuery() {
    Sync();
    if (_boundsStale && !_syncing) {
        // Rays go through the broadphase tree, whose bounds date from before the last step moved
        // the bodies.
        _world->updateAabbs();
        _boundsStale = false;
    }
}

void PhysicsWorld::Sync() {
    // A sync asked for from within a sync returns at once, so the loops below are not started over
    // on lists that are half processed.
    if (_syncing) return;
    _syncing = true;
    // Done before the queues are processed: objects built further down are filtered by the new
    // matrix anyway and need no second adding.
    if (_matrixChanged) {
        _matrixChanged = false;
        for (Rigidbody* b : _bodies)
            if (b->_object) Readd(*b->_object);
        for (Collider* c : _colliders)
            if (c->_own) Readd(*c->_own);
    }
    ProcessQueues();
    const uint64_t layerChanges = SceneObject::LayerChanges();
    // While the count stands still no layer has changed, and the comparison per body and collider
    // is skipped.
    const bool layers = layerChanges != _syncedLayerChanges;
    _syncedLayerChanges = layerChanges;
    for (size_t i = 0; i < _bodies.size(); ++i) SyncBody(*_bodies[i], layers);
    for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i], layers);
    ProcessQueues(); // colliders that moved to another body
    // Comes after the rebuilds, when the compounds hold their final children.
    for (size_t i = 0; i < _reshaped.size(); ++i) FinishReshape(*_reshaped[i]);
    _reshaped.clear();
    _syncing = false;
}

void PhysicsWorld::SyncBody(Rigidbody& b, bool layers) {
    if (!b._inWorld) return;
    PhysicsObject& o = *b._object;
    btRigidBody& rb = *o.Object;
    if (layers) {
        const int layer = b.Object().Layer();
        if (layer != o.Layer) {
            o.Layer = layer;
            // The new layer has to be in the record before this call, as the filter word is made
            // from it on the way back in.
            Readd(o);
        }
    }
    const Transform& t = b.GetTransform();
    const uint64_t version = t.Version();
    if (version == b._syncedVersion) return;
    b._syncedVersion = version;
    const btTransform pose = ToBullet(t.Position(), t.Rotation());
    // A new version need not mean a new pose. Without this test such a change would wake a
    // sleeping body.
    if (SamePose(rb.getWorldTransform(), pose)) return;
    if (b._isKinematic) {
        // Bullet sweeps from the last step's placement to the target and sets the velocity.
        o.Target = pose;
        rb.setWorldTransform(pose);
    } else {
        // Moves the placement Bullet interpolates from as well, so the jump itself is not taken
        // for movement.
        rb.setCenterOfMassTransform(pose);
        rb.activate(true);
    }
    _world->updateSingleAabb(&rb);
}

void PhysicsWorld::SyncCollider(Collider& c, bool layers) {
    if (!c._attached) return;
    PhysicsObject* own = c._own.get();
    if (own && layers) {
        const int layer = c.Object().Layer();
        // An object of its own carries the layer of the collider's object, which may differ from
        // that of the body's object.
        if (layer != own->Layer) {
            own->Layer = layer;
            Readd(*own);
        }
    }
    const Transform& t = c.GetTransform();
    const uint64_t version = t.Version();
    if (version == c._syncedVersion) return;
    c._syncedVersion = version;

    // Moved under another body, or out from under its body?
    Rigidbody* body = c._body;
    // A collider with a body checks that it is still below that body; a static one looks for a
    // body above it. Either change needs a new attachment, because the kind of Bullet object
    // depends on the body.
    if (body ? !IsWithin(c.Object(), body->Object()) : FindBody(c) != nullptr) {
        InvalidateCollider(c);
        return;
    }
    bool reshaped = false;
    const Vector3 lossy = t.LossyScale();
    if (lossy != c._appliedScale) {
        // The rebuild reads scale and placement again, so nothing more is to be done for this
        // collider here.
        if (c.RebuildsOnScale()) {
            InvalidateCollider(c);
            return;
        }
        ApplyScaling(*c._shape, c.ShapeScaling(lossy));
        c._appliedScale = lossy;
        reshaped = true;
    }
    if (own) {
        btRigidBody& rb = *own->Object;
        const btTransform pose = ColliderPose(c, c.ShapeCenter());
        if (!SamePose(rb.getWorldTransform(), pose)) {
            own->Target = pose;
            rb.setWorldTransform(pose);
            // Under a kinematic body the old interpolation placement stays, so Bullet sweeps this
            // object to its target as it does the body. In the other cases the object jumps and
            // gets no velocity from it.
            if (!(body && body->_isKinematic)) rb.setInterpolationWorldTransform(pose);
            reshaped = true;
        }
        if (reshaped) _world->updateSingleAabb(&rb);
        return;
    }
    if (!body) return;
    // A collider that is the body's shape itself has no child transform to update; for it a new
    // scale is what counts.
    if (body->_object->Single != &c) {
        const Transform& bt = body->GetTransform();
        const Quaternion toBody = Quaternion::Inverse(bt.Rotation());
        const Vector3 position = toBody * (t.TransformPoint(c.ShapeCenter()) - bt.Position());
        const Quaternion rotation = (toBody * t.Rotation()).Normalized();
        // When the body moves and carries the collider along, the placement in body space stays
        // the same and the compound is left alone. The tolerance takes up the rounding.
        if ((position - c._localPosition).SqrMagnitude() > 1e-12f || std::fabs(Quaternion::Dot(rotation, c._localRotation)) < 1.f - 1e-7f) {
            c._localPosition = position;
            c._localRotation = rotation;
            if (body->_compound && c._childIndex >= 0 && c._childIndex < body->_compound->getNumChildShapes())
                body->_compound->updateChildTransform(c._childIndex, ToBullet(position, rotation), false);
            reshaped = true;
        }
    }
    // Several changed colliders of one body share one entry in the list.
    if (reshaped && !body->_reshapeQueued) {
        body->_reshapeQueued = true;
        _reshaped.push_back(body);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : _bodies) {
        if (!b->_inWorld || b->_isKinematic) continue;
        btRigidBody& rb = *b->_object->Object;
        const bool active = rb.isActive();
        // A body that has just fallen asleep is written once more, so its transform gets the
        // resting place. After that it is skipped until it wakes.
        if (!active && !b->_wasActive) continue;
        b->_wasActive = active;
        const btTransform& pose = rb.getWorldTransform();
        Transform& t = b->GetTransform();
        const Vector3 position = FromBullet(pose.getOrigin());
        const Quaternion rotation = FromBullet(pose.getRotation());
        // Bullet's pose is in world space. Without a parent, local and world are the same, so the
        // local setter will do.
        if (t.Parent())
            t.SetPositionAndRotation(position, rotation);
        else
            t.SetLocalPositionAndRotation(position, rotation);
        // Taken after the write, so that the next sync does not read Bullet's own movement as a
        // teleport.
        b->_syncedVersion = t.Version();
        for (Collider* c : b->_solids) c->_syncedVersion = c->GetTransform().Version();
        // Bullet does not move these objects along with a dynamic body, so they are carried here.
        // Both placements are set, which leaves nothing to sweep and gives no velocity.
        for (Collider* c : b->_attachedOwn) {
            PhysicsObject& own = *c->_own;
            own.Target = ColliderPose(*c, c->ShapeCenter());
            own.Object->setWorldTransform(own.Target);
            own.Object->setInterpolationWorldTransform(own.Target);
            c->_syncedVersion = c->GetTransform().Version();
        }
    }
}

// ----------------------------------------------------------------------------------------
// Stepping and contacts

void PhysicsWorld::Step(float seconds) {
    // The lists of pairs and events are in use during a step and its hooks, and a nested step
    // would overwrite them.
    if (_stepping || _dispatching) {
        Log::Error("Physics: the world cannot step inside a physics step or hook");
        return;
    }
    // Zero, negative, infinite and NaN lengths do nothing at all, not even a sync.
    if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
    _stepping = true;
    Sync();
    // Damping is worked out for one step length, so a new length needs new values; with equal
    // steps the loop is skipped.
    if (seconds != _stepLength) {
        _stepLength = seconds;
        for (Rigidbody* b : _bodies) ApplyDamping(*b, seconds);
    }
    // Dynamic bodies are read before the solver changes their velocity. Kinematic ones are read
    // after the step, because Bullet derives their velocity from the sweep during it. Deliver
    // makes the relative velocity from these values.
    for (Rigidbody* b : _bodies)
        if (b->_inWorld && !b->_isKinematic) b->_previousVelocity = FromBullet(b->_object->Object->getLinearVelocity());
    // Bullet walks its objects in the order they were added, and one that goes is replaced by
    // the last: over time an order unrelated to their places in memory (BodySlab).
    if (_objectsChanged) {
        _world->OrderObjects();
        _objectsChanged = false;
    }
    const auto bulletStart = std::chrono::steady_clock::now();
    // With 0 as the number of substeps Bullet takes one step of exactly the given length and
    // carries no remainder into the next call.
    _world->stepSimulation(seconds, 0, seconds);
    _bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - bulletStart).count();
    for (Rigidbody* b : _bodies)
        if (b->_inWorld && b->_isKinematic) b->_previousVelocity = FromBullet(b->_object->Object->getLinearVelocity());
    WriteBack();
    _boundsStale = true; // Bullet found the pairs before moving the bodies
    // Reads the manifolds into events before any hook runs, since a hook may remove objects and
    // with them their manifolds.
    CollectContacts();
    ++_steps;
    // Cleared before the hooks, which are guarded by _dispatching instead.
    _stepping = false;
    Dispatch();
}

void PhysicsWorld::DynamicsWorld::OrderObjects() {
    // std::less gives pointers into different blocks a defined order, which the plain comparison
    // does not promise.
    const auto byPlace = [](const auto* a, const auto* b) { return std::less<>{}(a, b); };
    if (m_collisionObjects.size() > 1) {
        std::sort(&m_collisionObjects[0], &m_collisionObjects[0] + m_collisionObjects.size(), byPlace);
        // Bullet removes an object by the array index stored in it, so the indices must be written
        // again after sorting or a later removal would take out another object.
        for (int i = 0; i < m_collisionObjects.size(); ++i) m_collisionObjects[i]->setWorldArrayIndex(i);
    }
    if (m_nonStaticRigidBodies.size() > 1)
        std::sort(&m_nonStaticRigidBodies[0], &m_nonStaticRigidBodies[0] + m_nonStaticRigidBodies.size(), byPlace);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const PhysicsObject* rec = RecordOf(object);
    if (!rec) return nullptr;
    // Covers objects of one collider. The index is not looked at, since for a mesh it names a
    // triangle and not a child.
    if (rec->Single) return rec->Single;
    if (rec->Kind == PhysicsObject::Role::Body && rec->Body) {
        // For a compound the index is the child's, which RebuildBody keeps equal to the place in
        // _solids. An index outside the list gives nullptr and the contact is dropped.
        const auto& solids = rec->Body->_solids;
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size()) return solids[static_cast<size_t>(childIndex)];
    }
    return nullptr;
}

// What a one-collider Bullet object's collider hears of solid contacts (the layers in the
// mask) is noted on the Bullet object, beside its filter word: its user index 3 holds the
// mask, user index 2 the hearing epoch it was worked out in. Only a note of the present epoch
// counts (an object's components can hear more only by a hearing growth), and only where the
// word's layer is the collider's own object's (its one collider sits on the body's object), so
// that the other side can read it from the word. A new, re-added or changed object starts
// over with a mask of every layer (RefreshFilterWord).
int PhysicsWorld::HearingEpoch() {
    // Equal epochs 2^32 growths apart could be mistaken for each other: not within any run.
    return static_cast<int>(static_cast<uint32_t>(SceneObject::HearingGrowths()));
}

void PhysicsWorld::NoteHeard(const Collider& c, const btCollisionObject& o, int epoch) {
    const PhysicsObject* rec = RecordOf(&o);
    // The colliders of a compound may hear different things, so no note is kept for one.
    if (rec == nullptr || rec->Single != &c) return;
    const int word = o.getUserIndex();
    if ((word & FilterBadLayer) != 0 || ((word >> FilterLayerShift) & 31) != c.Object().Layer()) return;
    // The cast is there to write the two user fields, which Bullet stores but does not compute
    // with.
    auto& object = const_cast<btCollisionObject&>(o);
    object.setUserIndex3(static_cast<int>(c._heardSolid));
    object.setUserIndex2(epoch);
}

bool PhysicsWorld::NeitherHears(const btCollisionObject& a, const btCollisionObject& b, int epoch) {
    // A note from an older epoch may lack a layer that is heard by now, so such a pair takes the
    // long way.
    if (a.getUserIndex2() != epoch || b.getUserIndex2() != epoch) return false;
    const int wa = a.getUserIndex(), wb = b.getUserIndex();
    if (((wa | wb) & FilterTrigger) != 0) return false; // a trigger's pair: its hooks are another set
    // Take A on layer 3 hearing layer 5 alone (mask 0x20) and B on layer 4 hearing nothing: A's
    // mask lacks bit 4 and B's lacks bit 3, so the pair is skipped. A refreshed object has a mask
    // of all ones, so its pairs are not skipped.
    const auto heardA = static_cast<uint32_t>(a.getUserIndex3()), heardB = static_cast<uint32_t>(b.getUserIndex3());
    return (heardA & (1u << ((wb >> FilterLayerShift) & 31))) == 0 && (heardB & (1u << ((wa >> FilterLayerShift) & 31))) == 0;
}

bool PhysicsWorld::Hears(Collider& self, const Collider& other, bool trigger) {
    // Worked out again only when a component of its object or its body's object came or went,
    // was asked to go, or changed what it hears (components versions never repeat).
    const Rigidbody* body = self._body;
    // Null when the body sits on the collider's own object, whose components would otherwise be
    // walked twice.
    const SceneObject* bodyObject = body && &body->Object() != &self.Object() ? &body->Object() : nullptr;
    const uint64_t ownVersion = self.Object().ComponentsVersion();
    const uint64_t bodyVersion = bodyObject ? bodyObject->ComponentsVersion() : 0;
    if (self._heardOwnVersion != ownVersion || self._heardBodyVersion != bodyVersion) {
        self._heardOwnVersion = ownVersion;
        self._heardBodyVersion = bodyVersion;
        self._heardSolid = 0;
        self._heardTrigger = 0;
        // Enabled or not: a component switched off and on again during a contact hears its end
        // and no second start, as when every pair was tracked.
        auto listen = [&self](const SceneObject& object) {
            for (const auto& component : object.Components()) {
                const Component& k = *component;
                if (k.IsDestroyed()) continue;
                // Start and end share one mask, so a component with just one of the two hooks
                // keeps the pair tracked for both. Deliver checks the exact hook later.
                if (k.HasContactHook(ContactHook::CollisionStart) || k.HasContactHook(ContactHook::CollisionEnd))
                    self._heardSolid |= k.ContactLayers();
                if (k.HasContactHook(ContactHook::TriggerEnter) || k.HasContactHook(ContactHook::TriggerStay) ||
                    k.HasContactHook(ContactHook::TriggerExit))
                    self._heardTrigger |= k.ContactLayers();
            }
        };
        listen(self.Object());
        if (bodyObject) listen(*bodyObject);
    }
    return ((trigger ? self._heardTrigger : self._heardSolid) & Layers::Mask(other.Object().Layer())) != 0;
}

void PhysicsWorld::CollectContacts() {
    // Bullet makes predictive manifolds for fast bodies that have not touched yet. They are copied
    // and sorted by address so that the loop below can find them by binary search and leave them
    // out.
    _predictive.clear();
    const auto& predictive = _world->Predictive();
    for (int i = 0; i < predictive.size(); ++i) _predictive.push_back(predictive[i]);
    std::sort(_predictive.begin(), _predictive.end());

    auto less = [](const auto& x, const auto& y) { return x.Low != y.Low ? x.Low < y.Low : x.High < y.High; };
    _pairs.clear();
    const int epoch = HearingEpoch();
    const int count = _dispatcher->getNumManifolds();
    // Thousands of manifolds, each far from the last in memory: the walk waits on memory, so the
    // manifolds a few places ahead are fetched early (their count and bodies, their first point).
    constexpr int Ahead = 8;
    for (int i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            const btPersistentManifold* next = _dispatcher->getManifoldByIndexInternal(i + Ahead);
            const char* points = reinterpret_cast<const char*>(&next->getContactPoint(0));
            __builtin_prefetch(&next->getContactPoint(0).m_index0);
            // Just past the point cache: the two bodies and the point count.
            __builtin_prefetch(points + MANIFOLD_CACHE_SIZE * sizeof(btManifoldPoint));
            __builtin_prefetch(points + MANIFOLD_CACHE_SIZE * sizeof(btManifoldPoint) + 16);
        }
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        // A manifold can outlive the touch while the bounds still overlap, so an empty one is no
        // contact.
        if (m->getNumContacts() <= 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Most pairs are two balls that neither hears: told from the two Bullet objects alone.
        if (NeitherHears(*o0, *o1, epoch)) continue;
        if (!_predictive.empty() && std::binary_search(_predictive.begin(), _predictive.end(), m)) continue;
        const btManifoldPoint& p = m->getContactPoint(0);
        Collider* a = ColliderOf(o0, p.m_index0);
        Collider* b = ColliderOf(o1, p.m_index1);
        if (!a || !b || a == b) continue;
        // The lower id goes first, so two colliders give the same key whichever of them Bullet
        // calls body 0. Ids 7 and 3 become low 3 and high 7 with Swapped set.
        const bool swapped = a->_id > b->_id;
        const uint64_t low = swapped ? b->_id : a->_id, high = swapped ? a->_id : b->_id;
        const bool trigger = a->_isTrigger || b->_isTrigger;
        // A pair no hook hears is left out (no component will ever be called for it: a hook
        // not known to be missing counts as heard until its first call). The events of the
        // pairs kept keep their order.
        const bool heardByA = Hears(*a, *b, trigger);
        NoteHeard(*a, *o0, epoch);
        // One listener is enough to keep the pair, so the second side is asked when the first does
        // not hear.
        if (!heardByA) {
            const bool heardByB = Hears(*b, *a, trigger);
            NoteHeard(*b, *o1, epoch);
            if (!heardByB) continue;
        }
        _pairs.push_back(PairEntry{low, high, trigger, swapped, m});
    }
    // Brings the manifolds of one pair together and makes the order of events depend on ids and
    // not on Bullet's order.
    std::sort(_pairs.begin(), _pairs.end(), less);

    _events.clear();
    size_t i = 0, j = 0;
    const size_t n = _pairs.size(), m = _previousPairs.size();
    // Two colliders may come with more than one manifold. The whole group counts as one pair and
    // raises one start.
    auto groupEnd = [this, n](size_t from) {
        size_t to = from + 1;
        while (to < n && _pairs[to].Low == _pairs[from].Low && _pairs[to].High == _pairs[from].High) ++to;
        return to;
    };
    auto addEnd = [this](const PairKey& k) {
        PendingEvent& e = _events.emplace_back();
        e.Kind = k.Trigger ? EventKind::TriggerExit : EventKind::CollisionEnd;
        e.ContactCount = 0;
        e.Low = k.Low;
        e.High = k.High;
        e.Impulse = Vector3::Zero();
    };
    auto addStart = [this](size_t from, size_t to) {
        const bool trigger = _pairs[from].Trigger;
        AddStartEvent(trigger ? EventKind::TriggerEnter : EventKind::CollisionStart, from, to);
        if (trigger) AddStartEvent(EventKind::TriggerStay, from, to);
    };
    // Walks two sorted lists side by side. With (1,2) and (3,4) before and (1,2) and (2,5) now:
    // (1,2) is in both and goes on, (2,5) is new and starts, (3,4) is missing now and ends.
    while (i < n || j < m) {
        if (j >= m || (i < n && less(_pairs[i], _previousPairs[j]))) {
            const size_t to = groupEnd(i);
            addStart(i, to);
            i = to;
        } else if (i >= n || less(_previousPairs[j], _pairs[i])) {
            addEnd(_previousPairs[j]);
            ++j;
        } else {
            const size_t to = groupEnd(i);
            // The trigger flag was switched between the steps, so the old kind of contact ends and
            // the new kind starts. A solid contact that simply lasts raises nothing.
            if (_pairs[i].Trigger != _previousPairs[j].Trigger) {
                addEnd(_previousPairs[j]);
                addStart(i, to);
            } else if (_pairs[i].Trigger) {
                AddStartEvent(EventKind::TriggerStay, i, to);
            }
            i = to;
            ++j;
        }
    }
    _previousPairs.clear();
    // One key per pair, still sorted, as the walk in the next step needs it. The manifolds are not
    // kept, because Bullet may free or reuse them.
    for (size_t k = 0; k < n; k = groupEnd(k)) _previousPairs.push_back(PairKey{_pairs[k].Low, _pairs[k].High, _pairs[k].Trigger});
}

void PhysicsWorld::AddStartEvent(EventKind kind, size_t first, size_t last) {
    PendingEvent& e = _events.emplace_back();
    e.Kind = kind;
    e.Low = _pairs[first].Low;
    e.High = _pairs[first].High;
    e.ContactCount = 0;
    e.Impulse = Vector3::Zero();
    // Overlap hooks get the other collider and no contact data, so the points are not read.
    if (kind == EventKind::TriggerStay || kind == EventKind::TriggerEnter) return;
    for (size_t k = first; k < last; ++k) {
        const btPersistentManifold& m = *_pairs[k].Manifold;
        const float toLow = _pairs[k].Swapped ? -1.f : 1.f; // Bullet's normal points at body 0
        for (int p = 0; p < m.getNumContacts(); ++p) {
            const btManifoldPoint& point = m.getContactPoint(p);
            // Stored pointing at the low collider: when Bullet's body 0 is the high one, (0, 1, 0)
            // becomes (0, -1, 0). Deliver turns it round for the high side.
            const Vector3 normal = FromBullet(point.m_normalWorldOnB) * toLow;
            e.Impulse += normal * point.getAppliedImpulse();
            // The impulse adds up over all points, while Contacts takes the first four.
            if (e.ContactCount >= Collision::MaxContacts) continue;
            ContactPoint& c = e.Contacts[e.ContactCount++];
            c.Point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            c.Normal = normal;
            c.Separation = point.getDistance();
            c.Impulse = point.getAppliedImpulse();
        }
    }
}

void PhysicsWorld::Dispatch() {
    if (_events.empty()) return;
    _dispatching = true;
    // Destruction waits for the end of the frame, so the colliders and objects of an event
    // live through its hooks, unless a hook clears the scene: every collider is forgotten
    // then, none of the events left has a collider any more, and the dispatch stops.
    const uint64_t forgets = _forgets;
    for (size_t i = 0; i < _events.size(); ++i) {
        // The reference stays good through the hooks, because the list is filled within a step and
        // Step refuses to run while _dispatching is set.
        const PendingEvent& e = _events[i];
        Collider* low = FindCollider(e.Low);
        Collider* high = FindCollider(e.High);
        // An id without a collider means it was forgotten since the contact was recorded; the
        // event is dropped for both sides.
        if (!low || !high) continue;
        // The collider with the lower id hears first. The count is compared as well as the result,
        // since colliders may go in a call that still returned true.
        if (!Deliver(e, *low, *high, true) || _forgets != forgets) break;
        if (!low->_known || !high->_known) continue;
        if (!Deliver(e, *high, *low, false) || _forgets != forgets) break;
    }
    _dispatching = false;
}

bool PhysicsWorld::Deliver(const PendingEvent& e, Collider& self, Collider& other, bool selfIsLow) {
    // True tells Dispatch to go on: this side is gone, but the other may still be called.
    if (ColliderGone(self)) return true;
    Collision collision;
    const bool isCollision = e.Kind == EventKind::CollisionStart || e.Kind == EventKind::CollisionEnd;
    if (isCollision) {
        collision.ThisCollider = &self;
        collision.OtherCollider = &other;
        collision.OtherRigidbody = other.AttachedRigidbody();
        collision.OtherObject = &other.Object();
        collision.OtherLayer = other.Object().Layer();
        collision.ContactCount = e.ContactCount;
        const float sign = selfIsLow ? 1.f : -1.f;
        for (int k = 0; k < e.ContactCount; ++k) {
            collision.Contacts[static_cast<size_t>(k)] = e.Contacts[static_cast<size_t>(k)];
            collision.Contacts[static_cast<size_t>(k)].Normal *= sign;
        }
        collision.Impulse = e.Impulse * sign;
        // A body moving at (2, 0, 0) into a static wall gets (-2, 0, 0), the wall's velocity as
        // seen from the body.
        const Vector3 mine = self.AttachedRigidbody() ? self.AttachedRigidbody()->PreviousVelocity() : Vector3::Zero();
        const Vector3 theirs = other.AttachedRigidbody() ? other.AttachedRigidbody()->PreviousVelocity() : Vector3::Zero();
        collision.RelativeVelocity = theirs - mine;
    }
    auto call = [&](Component& component) {
        switch (e.Kind) {
        case EventKind::CollisionStart: component.OnCollisionStart(collision); break;
        case EventKind::CollisionEnd: component.OnCollisionEnd(collision); break;
        case EventKind::TriggerEnter: component.OnTriggerEnter(other); break;
        case EventKind::TriggerStay: component.OnTriggerStay(other); break;
        case EventKind::TriggerExit: component.OnTriggerExit(other); break;
        }
    };
    // The event kind is cast to ContactHook below, so both enums must list the hooks in the same
    // order. This checks the last entry; a new or moved one must be changed in both.
    static_assert(static_cast<int>(EventKind::TriggerExit) == static_cast<int>(ContactHook::TriggerExit));
    const ContactHook hook = static_cast<ContactHook>(e.Kind);
    const uint64_t forgets = _forgets;
    // False once a hook cleared the scene: nothing of it may be touched after that.
    auto callOn = [&](SceneObject& object) {
        // Goes by index and reads the list again in each round, because a hook may add components
        // while it is walked.
        for (size_t k = 0; k < object.Components().size(); ++k) {
            Component* listed = object.Components()[k].get();
            if (!listed->HasContactHook(hook) || listed->IsDestroyed() || !listed->IsActiveAndEnabled()) continue;
            call(*listed);
            // Tested before object or other is touched again, as both may have been freed by the
            // hook.
            if (_forgets != forgets) return false;
            if (ObjectGone(object) || !other._known) return true;
        }
        return true;
    };
    // A collider switched off has left its body; its body's object still hears the end.
    Rigidbody* body = self.AttachedRigidbody();
    if (!body && !self.InWorld()) body = FindBody(self);
    SceneObject* owner = body && &body->Object() != &self.Object() ? &body->Object() : nullptr;
    if (!callOn(self.Object())) return false;
    if (owner && !ObjectGone(*owner) && other._known) return callOn(*owner);
    return true;
}

// ----------------------------------------------------------------------------------------
// Queries

namespace {

// Turns Bullet's ray callbacks into RaycastHit records: needsCollision sorts out whole objects,
// addSingleResult finds the collider and tests its layer. From, To, Length and Resolve must be set
// before the ray test, and Hits too when All is set.
struct RayQuery final : btCollisionWorld::RayResultCallback {
    uint32_t Mask = 0;
    bool Triggers = true;
    bool All = false;
    btVector3 From, To;
    float Length = 0.f;
    std::function<Collider*(const btCollisionObject*, int)> Resolve;
    RaycastHit Best;
    std::vector<RaycastHit>* Hits = nullptr;

    // Replaces Bullet's own group and mask test. The layer is not tested here, because the
    // colliders in one compound may sit on objects of different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsObject* rec = RecordOf(object);
        if (!rec) return false;
        if (rec->Trigger && !Triggers) return false;
        return object->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet passes the child index of a compound in the triangle field. A plain convex shape
        // comes without this info and gets -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = Resolve(r.m_collisionObject, child);
        // Returning the present fraction leaves the ray as long as it was, so a collider behind
        // the ignored one can still be hit.
        if (!c || (Mask & Layers::Mask(c->Object().Layer())) == 0) return m_closestHitFraction;
        if (!All && r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 1e-12f) normal.normalize();
        RaycastHit hit;
        // On a ray of length 50 a fraction of 0.2 gives the point 10 units from the origin and a
        // Distance of 10.
        hit.Point = FromBullet(From.lerp(To, r.m_hitFraction));
        hit.Normal = FromBullet(normal);
        hit.Distance = r.m_hitFraction * Length;
        hit.Collider = c;
        hit.Rigidbody = c->AttachedRigidbody();
        if (All) {
            Hits->push_back(hit);
            // The fraction is not shortened here, so Bullet goes on to report what lies behind
            // this hit.
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        // hasHit looks at this pointer, which stays null when no hit passed the tests above.
        m_collisionObject = r.m_collisionObject;
        Best = hit;
        return r.m_hitFraction;
    }
};

} // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit) {
    SyncForQuery();
    const Vector3 direction = ray.Direction.Normalized();
    // The negated comparison also catches NaN. An infinite distance passes and is cut to
    // MaxRayDistance below, so the end point stays finite for a finite origin.
    if (direction == Vector3::Zero() || !(maxDistance > 0.f)) return false;
    const float length = std::min(maxDistance, Physics::MaxRayDistance);
    RayQuery q;
    q.Mask = layerMask;
    q.Triggers = triggers == QueryTriggers::Collide;
    q.From = ToBullet(ray.Origin);
    q.To = ToBullet(ray.Origin + direction * length);
    q.Length = length;
    q.Resolve = [this](const btCollisionObject* o, int child) { return ColliderOf(o, child); };
    _world->rayTest(q.From, q.To, q);
    if (!q.hasHit()) return false;
    // Written on success alone; on a miss the caller's record stays as it was.
    if (hit) *hit = q.Best;
    return true;
}

void PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                              std::vector<RaycastHit>& out) {
    // Cleared before the early return, so a ray that cannot hit gives an empty list and not the
    // caller's old content.
    out.clear();
    SyncForQuery();
    const Vector3 direction = ray.Direction.Normalized();
    if (direction == Vector3::Zero() || !(maxDistance > 0.f)) return;
    const float length = std::min(maxDistance, Physics::MaxRayDistance);
    RayQuery q;
    q.Mask = layerMask;
    q.Triggers = triggers == QueryTriggers::Collide;
    q.All = true;
    q.Hits = &out;
    q.From = ToBullet(ray.Origin);
    q.To = ToBullet(ray.Origin + direction * length);
    q.Length = length;
    q.Resolve = [this](const btCollisionObject* o, int child) { return ColliderOf(o, child); };
    _world->rayTest(q.From, q.To, q);
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    // Meshes report every face crossed; keep each collider's nearest.
    std::vector<RaycastHit> unique;
    // The list is sorted by distance here, so the first hit kept for a collider is its nearest,
    // and the result stays sorted.
    unique.reserve(out.size());
    for (const RaycastHit& h : out)
        if (std::none_of(unique.begin(), unique.end(), [&h](const RaycastHit& u) { return u.Collider == h.Collider; }))
            unique.push_back(h);
    out.swap(unique);
}

bool PhysicsWorld::SphereTouches(const Collider& c, const btTransform& pose, const btVector3& centre, float radius) const {
    // pose is the placement of this collider, not of its compound, and the scale is already in the
    // shape. Exact touching counts as a hit in the tests below.
    const btCollisionShape& shape = *c._shape;
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const float r = radius + static_cast<const btSphereShape&>(shape).getRadius();
        return (pose.getOrigin() - centre).length2() <= r * r;
    }
    case BOX_SHAPE_PROXYTYPE: {
        // The centre is taken into box space and clamped to the box. With half sizes of 1, a
        // centre at (2, 0, 0) has its nearest point at (1, 0, 0), so a radius of 1 touches. A
        // centre inside is its own nearest point, at distance 0.
        const btVector3 local = pose.invXform(centre);
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        const btVector3 closest(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                                std::clamp(local.z(), -half.z(), half.z()));
        return (local - closest).length2() <= radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const btVector3 local = pose.invXform(centre);
        const int axis = capsule.getUpAxis();
        btVector3 onAxis(0, 0, 0);
        // The half height leaves out the round caps, so the clamp gives the nearest point on the
        // segment between the two cap centres; the capsule's radius is added to the sphere's
        // below.
        onAxis[axis] = std::clamp(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
        const float r = radius + capsule.getRadius();
        return (local - onAxis).length2() <= r * r;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE:
    case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        // The surface alone counts: a sphere wholly inside a closed mesh, away from its faces,
        // does not touch it.
        SphereTriangleTest test;
        test.Centre = pose.invXform(centre);
        test.Radius2 = radius * radius;
        const btVector3 extent(radius, radius, radius);
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&test, test.Centre - extent, test.Centre + extent);
        return test.Hit;
    }
    default:
        break;
    }
    // Convex shapes without a formula above, such as hulls, go on to Bullet's closest point
    // search; other shapes count as not touched.
    if (!shape.isConvex()) return false;
    // OverlapSphere allows a radius of 0, so the probe is given a tiny size.
    btSphereShape probe(std::max(radius, 1e-6f));
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&probe, static_cast<const btConvexShape*>(&shape), &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    input.m_transformA.setOrigin(centre);
    input.m_transformB = pose;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    // The depth solver reports a distance below 0 when the two shapes overlap.
    return result.m_hasResult && result.m_distance <= 0.f;
}

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, QueryTriggers triggers) {
    // Cleared before the checks, so a bad centre or radius leaves an empty list and returns 0,
    // while a radius of 0 is a valid point test. The list belongs to the world and holds until the
    // next sphere query.
    _overlapResults.clear();
    Sync();
    if (!(radius >= 0.f) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(centre.z))
        return 0;
    const btVector3 c = ToBullet(centre);
    _candidates.clear();
    if (_boundsStale) {
        // The tree's bounds are from before the last step moved the bodies. Refreshing all of
        // them for one query costs more than testing each object's bounds where it stands (the
        // next step refreshes the tree anyway); the candidates are the same: every object
        // whose bounds, widened as the tree's are, meet the query's.
        const btVector3 reach(radius + gContactBreakingThreshold, radius + gContactBreakingThreshold,
                              radius + gContactBreakingThreshold);
        const btVector3 low = c - reach, high = c + reach;
        const btCollisionObjectArray& all = _world->getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            btCollisionObject* object = all[i];
            // An object without a handle is not in the broadphase tree either, so both ways look
            // at the same objects.
            if (object->getBroadphaseHandle() == nullptr) continue;
            btVector3 min, max;
            object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
            if (TestAabbAgainstAabb2(min, max, low, high)) _candidates.push_back(object);
        }
    } else {
        LeafCollector collector;
        collector.Out = &_candidates;
        // The broadphase keeps two trees, one for moving and one for settled objects, and an empty
        // tree has no root. The node stack is a member so that its memory is reused from query to
        // query.
        const btDbvtVolume volume = btDbvtVolume::FromCR(c, radius);
        for (btDbvt& tree : _broadphase->m_sets)
            if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, _nodeStack, collector);
    }
    const bool withTriggers = triggers == QueryTriggers::Collide;
    for (btCollisionObject* object : _candidates) {
        const PhysicsObject* rec = RecordOf(object);
        if (!rec || (rec->Trigger && !withTriggers)) continue;
        const btTransform& pose = object->getWorldTransform();
        auto test = [&](Collider& collider, const btTransform& at) {
            if (!collider._shape || (layerMask & Layers::Mask(collider.Object().Layer())) == 0) return;
            if (SphereTouches(collider, at, c, radius)) _overlapResults.push_back(&collider);
        };
        if (rec->Single) {
            test(*rec->Single, pose);
        } else if (rec->Kind == PhysicsObject::Role::Body && rec->Body && rec->Body->_compound &&
                   object->getCollisionShape() == rec->Body->_compound.get()) {
            // Child i and solid i are the same collider. Its pose is the body's times the child's:
            // an unturned body at (1, 0, 0) with a child at (2, 2, 0) is tested at (3, 2, 0).
            const btCompoundShape& compound = *rec->Body->_compound;
            const auto& solids = rec->Body->_solids;
            for (int i = 0; i < compound.getNumChildShapes() && static_cast<size_t>(i) < solids.size(); ++i)
                test(*solids[static_cast<size_t>(i)], pose * compound.getChildTransform(i));
        }
    }
    // Candidates arrive in tree or array order, which depends on what was added and moved before;
    // sorting by id gives the same order for the same colliders.
    std::sort(_overlapResults.begin(), _overlapResults.end(), [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
    return static_cast<int>(_overlapResults.size());
}

} // namespace Platform
