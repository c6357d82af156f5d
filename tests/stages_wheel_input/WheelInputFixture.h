#pragma once
// WheelInputFixture: what the wheel stage's input and power-source tests start from: the
// playfield test state (scene, simulated clock at 1/60 s, layers, physics, tweens), an emptied
// settings store, a published configuration with a wheel number table, and a real wheel grid of
// slots on the "Wheel" layer (each with a box collider) seen by a main camera straight in front
// of it, with helpers to make plain wheels, place them and press, move and release the pointer
// over a cell.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelSlotController.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelVisualFactory.h"
#include "tests/support/CleanTestState.h"

class WheelInputFixture : public ::testing::Test {
protected:
    static constexpr float Step = 1.f / 60.f;
    static constexpr float Cell = 2.f;

    void SetUp() override {
        CleanTestState::ResetPlayfield();
        Platform::SettingsStore::DeleteAll();
        TagsAndLayers::DefineGameLayers();
        configs.WheelSystemWheelLevelValues = {1.f, 2.f, 4.f, 8.f, 16.f, 32.f, 64.f};
        configs.Initialize();
        materials = Kaltro::Tallix::WheelSystem::WheelVisualFactory::CreateWheelLevelMaterials();
        wheelTemplate = Kaltro::Tallix::WheelSystem::WheelVisualFactory::CreateWheelItemTemplate();
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        Platform::Input::ResetForTests();
        Platform::SettingsStore::DeleteAll();
        GameConfigs::Instance = nullptr;
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(Step);
    }
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds / Step + 0.5f)); }

    // A grid of columns x rows cells of Cell units, its origin at the world origin (columns
    // centred on x 0, rows rising from y 0), and a main camera 40 units in front of it.
    Kaltro::Tallix::WheelSystem::WheelSlotManager* BuildGrid(int columns, int rows) {
        using namespace Kaltro::Tallix::WheelSystem;
        Platform::SceneObject* slotTemplate = Platform::Scene::CreateTemplate("WheelSlot");
        slotTemplate->SetLayer(TagsAndLayers::WheelLayerIndex());
        slotTemplate->AddComponent<WheelSlotController>();
        slotTemplate->AddComponent<Platform::BoxCollider>()->SetSize({Cell * 0.9f, Cell * 0.9f, 0.5f});
        Platform::SceneObject* root = Platform::SceneObject::Create("WheelGrid");
        grid = root->AddComponent<WheelSlotManager>();
        grid->slotControllerTemplate = slotTemplate;
        grid->xCount = columns;
        grid->yCount = rows;
        grid->xCellSize = Cell;
        grid->yCellSize = Cell;
        grid->Initialize(nullptr);
        grid->SetActiveState(true);

        Platform::Screen::SetSize(540, 960);
        Platform::SceneObject* cameraObject = Platform::SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Platform::Camera>();
        cameraObject->GetTransform().SetPosition({0.f, rows * Cell * 0.5f, -40.f});
        return grid;
    }

    WheelItem* Wheel(int level) {
        Platform::SceneObject* object = Platform::Scene::Instantiate(*wheelTemplate);
        WheelItem* wheel = object->GetComponent<WheelItem>();
        wheel->Initialize(materials, level);
        wheel->SetActiveState(true);
        return wheel;
    }
    // A wheel of the level put into cell (x, y); the change settles at the end of the frame.
    WheelItem* Place(int level, int x, int y) {
        WheelItem* wheel = Wheel(level);
        EXPECT_TRUE(grid->AddNewWheelToSlot(wheel, x, y, true));
        return wheel;
    }
    Kaltro::Tallix::WheelSystem::WheelSlotController* Slot(int x, int y) const {
        return grid->GetWheelSlotControllerByIndex(x, y);
    }

    // The pointer over a world point (window pixels through the main camera).
    Platform::Vector2 ScreenOf(const Platform::Vector3& world) const {
        const Platform::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Platform::Vector2 ScreenOfCell(int x, int y) const { return ScreenOf(grid->CalculateCellWorldPosition(x, y)); }
    static void Press(const Platform::Vector2& at) { Platform::Input::FeedPointer(at, true); }
    static void Move(const Platform::Vector2& at) { Platform::Input::FeedPointer(at, true); }
    static void Release(const Platform::Vector2& at) { Platform::Input::FeedPointer(at, false); }

    GameConfigs configs;
    std::vector<std::shared_ptr<Platform::Material>> materials;
    Platform::SceneObject* wheelTemplate = nullptr;
    Kaltro::Tallix::WheelSystem::WheelSlotManager* grid = nullptr;
    Platform::Camera* camera = nullptr;
};
