/*
 * Puts the scene, clock, layers, input and physics back to a known state around each test, then
 * advances them through the real frame loop. The builders differ in one point: Ball adds a
 * Rigidbody and so moves, while the static ones add a collider alone.
 */
#include "PhysicsFixture.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"

namespace PhysicsTesting {

void PhysicsFixture::SetUp() {
    Scene::Clear(true);
    Time::ResetForTests();
    // Set after the clock's reset, which could otherwise overwrite it. It must equal the frame
    // length used in Frames, or steps and frames stop matching.
    Time::SetFixedDelta(1.f / 60.f);
    FrameLoop::ResetForTests();
    Layers::ResetForTests();
    Screen::ResetForTests();
    Input::ResetForTests();
    Physics::ResetForTests();
    Physics::Install();
}

void PhysicsFixture::TearDown() {
    Scene::Clear(true);
    Physics::ResetForTests();
    Input::ResetForTests();
}

void PhysicsFixture::Frames(int count) {
    // Each frame lasts one fixed step, so Frames(60) is one simulated second.
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(1.0 / 60.0);
}

SceneObject* PhysicsFixture::Ball(const std::string& name, const Vector3& position, float radius, float bounciness) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    auto* c = o->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    PhysicMaterial m;
    m.Bounciness = bounciness;
    c->SetMaterial(m);
    // Gravity keeps its default here; tests that want a floating ball turn it off themselves.
    o->AddComponent<Rigidbody>();
    return o;
}

SceneObject* PhysicsFixture::StaticBox(const std::string& name, const Vector3& position, const Vector3& size) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

SceneObject* PhysicsFixture::StaticSphere(const std::string& name, const Vector3& position, float radius, float bounciness) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    auto* c = o->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    PhysicMaterial m;
    m.Bounciness = bounciness;
    c->SetMaterial(m);
    return o;
}

} // namespace PhysicsTesting
