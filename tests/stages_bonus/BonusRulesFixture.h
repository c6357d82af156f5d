#pragma once
// BonusRulesFixture: what the bonus rules tests start from: the playfield test state (scene,
// simulated clock, layers, physics, tweens), a published configuration, a main camera over
// the field, a gameplay controller whose finish the test records, and a bonus stage built by
// the stage builder from a small description (the player's start number, the objects, the
// final number); helpers to initialise it, draw a path, report a contact with an object and
// step frames.
#include <gtest/gtest.h>

#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/MapDescription.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "stages/bonus/BonusLevelNumboManager.h"
#include "stages/bonus/BonusLevelStageBuilder.h"
#include "stages/bonus/DrawController.h"
#include "stages/bonus/InGameNumboController.h"
#include "stages/bonus/LastNumboController.h"
#include "stages/bonus/MainPlayerController.h"
#include "stages/bonus/OperationNumboController.h"
#include "tests/support/CleanTestState.h"

class BonusRulesFixture : public ::testing::Test {
protected:
    using Base = Kaltro::Tallix::BonusLevel::BonusLevelNumboControllerBase;
    using Numbo = Kaltro::Tallix::BonusLevel::InGameNumboController;
    using Last = Kaltro::Tallix::BonusLevel::LastNumboController;
    using Operation = OperationNumboController;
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
        cameraObject->GetTransform().SetPosition(Platform::Vector3(0.f, 21.f, -80.f));
        controller = Platform::SceneObject::Create("Gameplay")->AddComponent<GameplayController>();
        controller->OnGameplayFinished.Subscribe([this](bool success) { finishes.push_back(success); });
        finishes.clear();
        description = MapDescription{};
        rules = nullptr;
        description.Kind = MapKind::BonusLevel;
        description.StartPoint = {0.f, 0.f};
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        Platform::Input::ResetForTests();
        Platform::SettingsStore::DeleteAll();
        GameConfigs::Instance = nullptr;
    }

    // A number object or an operation object at a place of the description.
    void AddNumber(float x, float y, int number) {
        description.NumberObjects.push_back({static_cast<int>(description.NumberObjects.size()), {x, y}, number});
    }
    void AddOperation(float x, float y, BonusOperationKind kind, int number) {
        description.OperationObjects.push_back(
            {static_cast<int>(description.OperationObjects.size()), {x, y}, kind, number});
    }

    // Builds the stage from the description and initialises the rules.
    void Build() {
        rules = Kaltro::Tallix::BonusLevel::BonusLevelStageBuilder::BuildFrom(
            description, *Platform::SceneObject::Create("Map"));
        ASSERT_NE(rules, nullptr);
        rules->gameplayController = controller;
        player = rules->mainPlayerController.Get();
        drawer = rules->drawController.Get();
        Kaltro::Tallix::BonusLevel::MaterialArray add{Platform::Material::Create()};
        Kaltro::Tallix::BonusLevel::MaterialArray multiply{Platform::Material::Create()};
        Kaltro::Tallix::BonusLevel::MaterialArray base{Platform::Material::Create(), Platform::Material::Create()};
        rules->Initialize(add, multiply, base);
        Platform::Physics::SyncTransforms();
    }

    // The object made for the description's n-th number object (or operation object).
    template <typename T>
    T* Nth(int n) const {
        for (const auto& ref : rules->BaseNumboControllersCopy())
            if (auto* t = dynamic_cast<T*>(ref.Get()); t != nullptr && n-- == 0) return t;
        return nullptr;
    }
    Last* Final() const { return Nth<Last>(0); }
    bool IsLive(const Base* object) const {
        for (const auto& ref : rules->baseNumboControllers)
            if (ref.Get() == object) return true;
        return false;
    }
    // The contact check reporting the object.
    void Touch(Base* object) {
        ASSERT_NE(object, nullptr);
        auto* collider = object->Object().GetComponentInChildren<Platform::Collider>(true);
        ASSERT_NE(collider, nullptr);
        rules->PlayerBumpedIntoSomething(*collider);
    }
    // A drawn path (set on the line directly) and the end of drawing.
    void Draw(const std::vector<Platform::Vector3>& points) {
        drawer->ClearLineRenderer();
        for (const auto& p : points) drawer->TrySetPoint(p);
        drawer->CreateLineDatas();
        drawer->OnDrawCompleted.Raise();
    }

    static void Frames(int count, float step = Step) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(step);
    }
    static void Seconds(float seconds, float step = Step) { Frames(static_cast<int>(seconds / step + 0.5f), step); }

    GameConfigs configs;
    MapDescription description;
    Platform::Camera* camera = nullptr;
    GameplayController* controller = nullptr;
    std::vector<bool> finishes;
    BonusLevelNumboManager* rules = nullptr;
    Kaltro::Tallix::BonusLevel::MainPlayerController* player = nullptr;
    Kaltro::Tallix::BonusLevel::DrawController* drawer = nullptr;
};
