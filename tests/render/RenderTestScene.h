#pragma once
// A fixture for renderer tests: a clean scene, the null renderer, and a camera 80 units
// in front of the playfield (at z = -80, looking along +z).
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

class RenderTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Scene::Clear(true);
        Platform::Layers::ResetForTests();
        Platform::Screen::ResetForTests();
        Platform::Time::ResetForTests();
        Platform::FrameLoop::ResetForTests();
        Platform::Renderer::ResetForTests();
        ASSERT_TRUE(Platform::Renderer::Init(true));
    }
    void TearDown() override {
        Platform::Renderer::ResetForTests();
        Platform::Scene::Clear(true);
    }

    static Platform::Camera* MakeCamera(const char* name = "Main Camera", float z = -80.f) {
        Platform::SceneObject* o = Platform::SceneObject::Create(name);
        o->SetTag("MainCamera");
        o->GetTransform().SetPosition({0.f, 0.f, z});
        return o->AddComponent<Platform::Camera>();
    }
};
