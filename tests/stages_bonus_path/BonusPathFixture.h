#pragma once
// BonusPathFixture: what the path and player tests start from: the playfield test state
// (scene, simulated clock, layers, physics, tweens), a published configuration, a main camera
// tilted over the field like the game's, a path drawer with its line and finger particles
// (the interface query answered by the test), and the player's number object with its punches
// and glyph row; helpers to draw a path from world points, press and move the pointer over
// world points, put map objects (triggers on the "NumboController" layer) and step frames.
#include <gtest/gtest.h>

#include <vector>

#include "core/camera/GameCamera.h"
#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "stages/bonus/DrawController.h"
#include "stages/bonus/MainPlayerController.h"
#include "stages/bonus/MainPlayerTweenController.h"
#include "stages/bonus/NumboMeshGenerator.h"
#include "tests/support/CleanTestState.h"

class BonusPathFixture : public ::testing::Test {
protected:
    static constexpr float Step = 1.f / 60.f;

    void SetUp() override {
        CleanTestState::ResetPlayfield();
        Platform::SettingsStore::DeleteAll();
        TagsAndLayers::DefineGameLayers();
        configs.Initialize();

        Platform::Screen::SetSize(540, 960);
        Platform::SceneObject* cameraObject = Platform::SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Platform::Camera>();
        // Below and in front of the field, looking up at it at a slant.
        const Platform::Vector3 eye(0.f, -14.f, -24.f);
        cameraObject->GetTransform().SetPosition(eye);
        cameraObject->GetTransform().SetRotation(
            Platform::Quaternion::LookRotation(Platform::Vector3(0.f, 4.f, 0.f) - eye, Platform::Vector3::Up()));

        Platform::SceneObject* drawObject = Platform::SceneObject::Create("DrawController");
        drawer = drawObject->AddComponent<Kaltro::Tallix::BonusLevel::DrawController>();
        Platform::SceneObject* lineObject = Platform::SceneObject::Create("Line", drawObject);
        drawer->lineRenderer = lineObject->AddComponent<Platform::LineRenderer>();
        Platform::SceneObject* particlesObject = Platform::SceneObject::Create("FingerParticles", drawObject);
        auto* particles = particlesObject->AddComponent<Platform::ParticleSystem>();
        particles->Main.PlayOnAwake = false;
        drawer->drawParticleSystem = particles;
        drawer->pointerOverUiQuery = [this] { return overUi; };

        Platform::SceneObject* playerObject = Platform::SceneObject::Create("MainPlayer");
        playerObject->GetTransform().SetPosition(start);
        player = playerObject->AddComponent<Kaltro::Tallix::BonusLevel::MainPlayerController>();
        punches = playerObject->AddComponent<MainPlayerTweenController>();
        player->mainPlayerTweenController = punches;
        Platform::SceneObject* glyphs = Platform::SceneObject::Create("Glyphs", playerObject);
        generator = glyphs->AddComponent<Kaltro::Tallix::BonusLevel::NumboMeshGenerator>();
        player->numboMeshGenerator = generator;
        player->mainPlayerColorMaterial = Platform::Material::Create();
        player->number = 5;
        player->moveSpeed = 6.f;
        player->overlapRadius = 0.5f;
        player->minTravelledDistanceToReversePath = 2.f;
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        Platform::Input::ResetForTests();
        Platform::SettingsStore::DeleteAll();
        GameConfigs::Instance = nullptr;
    }

    // Initialises the drawer (on the test's camera) and the player, both active.
    void InitializeBoth() {
        drawer->Initialize(GameCamera(camera));
        drawer->SetActiveState(true);
        player->Initialize(drawer);
        player->SetActiveState(true);
    }

    static void Frames(int count, float step = Step) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(step);
    }
    static void Seconds(float seconds, float step = Step) { Frames(static_cast<int>(seconds / step + 0.5f), step); }

    Platform::Vector2 ScreenOf(const Platform::Vector3& world) const {
        const Platform::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void PressAt(const Platform::Vector3& world) const { Platform::Input::FeedPointer(ScreenOf(world), true); }
    void MoveTo(const Platform::Vector3& world) const { Platform::Input::FeedPointer(ScreenOf(world), true); }
    void ReleaseAt(const Platform::Vector3& world) const { Platform::Input::FeedPointer(ScreenOf(world), false); }

    // The line's points set directly and turned into samples (no pointer).
    void SetPath(const std::vector<Platform::Vector3>& points) {
        drawer->ClearLineRenderer();
        for (const auto& p : points) drawer->TrySetPoint(p);
        drawer->CreateLineDatas();
    }

    // A map object: a trigger sphere of the radius on the "NumboController" layer.
    Platform::SceneObject* PutObject(const Platform::Vector3& at, float radius, const char* name = "Object") {
        Platform::SceneObject* object = Platform::SceneObject::Create(name);
        object->SetLayer(TagsAndLayers::NumboControllerLayerIndex());
        object->GetTransform().SetPosition(at);
        auto* sphere = object->AddComponent<Platform::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        Platform::Physics::SyncTransforms();
        return object;
    }

    GameConfigs configs;
    Platform::Camera* camera = nullptr;
    Kaltro::Tallix::BonusLevel::DrawController* drawer = nullptr;
    Kaltro::Tallix::BonusLevel::MainPlayerController* player = nullptr;
    MainPlayerTweenController* punches = nullptr;
    Kaltro::Tallix::BonusLevel::NumboMeshGenerator* generator = nullptr;
    Platform::Vector3 start{0.f, -4.f, 0.f};
    bool overUi = false;
};
