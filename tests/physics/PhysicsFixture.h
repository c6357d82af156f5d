#pragma once
// PhysicsFixture: a clean scene and physics world per test, stepped at 60 steps a second
// (one step per frame), with helpers that build balls, floors and walls.
#include <gtest/gtest.h>

#include <string>

#include "HookRecorder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

namespace PhysicsTesting {

using namespace Platform;

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Frames(int count);
    // A dynamic ball (SphereCollider + Rigidbody) at a position.
    static SceneObject* Ball(const std::string& name, const Vector3& position, float radius = 0.5f, float bounciness = 0.f);
    // A static box (no Rigidbody).
    static SceneObject* StaticBox(const std::string& name, const Vector3& position, const Vector3& size);
    static SceneObject* StaticSphere(const std::string& name, const Vector3& position, float radius, float bounciness = 0.f);
};

} // namespace PhysicsTesting
