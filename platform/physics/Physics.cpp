/*
 * Forwards the static physics calls to the single PhysicsWorld and the tap settings to
 * PointerTapDispatcher, and keeps no state of its own beyond the install flag. Stepping reaches
 * the world in two ways, through the frame loop's hook and through Simulate, and both end in
 * PhysicsWorld::Step. Sphere queries leave their result in a list owned by the world, which the
 * next sphere query overwrites, so the functions here copy from it before they return.
 */
#include "platform/physics/Physics.h"

#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PointerTapDispatcher.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Time.h"

namespace Platform {

// The flag is set before the other installs, so a call that comes back here meanwhile returns at
// once. The world is asked for inside the hook and not during the install: PhysicsWorld::Get calls
// Install while its own static is still being made, and asking again at that point would re-enter
// that initialisation.
void Physics::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    FrameLoop::AddHook(LoopPhase::PhysicsStep, 0, [] {
        PhysicsWorld& world = PhysicsWorld::Get();
        if (world.AutoSimulation()) world.Step(Time::FixedDelta());
    });
    Input::Install();
    PointerTapDispatcher::Install();
}

void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }
Vector3 Physics::Gravity() { return PhysicsWorld::Get().Gravity(); }

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
    PhysicsWorld::Get().SetLayerCollision(layerA, layerB, collide);
}
bool Physics::GetLayerCollision(int layerA, int layerB) { return PhysicsWorld::Get().GetLayerCollision(layerA, layerB); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Get().RaycastAll(ray, maxDistance, layerMask, triggers, hits);
    return hits;
}

int Physics::OverlapSphereNonAlloc(const Vector3& centre, float radius, Collider** results, int capacity,
                                   uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld& world = PhysicsWorld::Get();
    const int found = world.OverlapSphere(centre, radius, layerMask, triggers);
    if (results == nullptr || capacity <= 0) return 0;
    // With 5 found and room for 3, the three lowest ids are copied and 3 is returned, so a full
    // array does not tell how many were left out.
    const int count = found < capacity ? found : capacity;
    for (int i = 0; i < count; ++i) results[i] = world.OverlapResults()[static_cast<size_t>(i)];
    return count;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.OverlapSphere(centre, radius, layerMask, triggers);
    return world.OverlapResults();
}

bool Physics::CheckSphere(const Vector3& centre, float radius, uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Get().OverlapSphere(centre, radius, layerMask, triggers) > 0;
}

void Physics::Simulate(float seconds) { PhysicsWorld::Get().Step(seconds); }
void Physics::SetAutoSimulation(bool on) { PhysicsWorld::Get().SetAutoSimulation(on); }
bool Physics::AutoSimulation() { return PhysicsWorld::Get().AutoSimulation(); }
void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }
int64_t Physics::StepCount() { return PhysicsWorld::Get().StepCount(); }

void Physics::SetPointerBlockedQuery(std::function<bool()> blocked) {
    // Makes sure the dispatcher that will ask this question is installed, even before any collider
    // exists.
    Install();
    PointerTapDispatcher::SetBlockedQuery(std::move(blocked));
}
void Physics::SetTapLayerMask(uint32_t layerMask) { PointerTapDispatcher::SetLayerMask(layerMask); }
uint32_t Physics::TapLayerMask() { return PointerTapDispatcher::LayerMask(); }

void Physics::ResetForTests() {
    PhysicsWorld::Get().ResetSettings();
    PointerTapDispatcher::ResetForTests();
}

} // namespace Platform
