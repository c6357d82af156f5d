#pragma once
// Shared start of the wheel grid and board tests: a clean scene on the simulated clock with the
// game's layers, a published configuration with a table of wheel numbers, a wheel system
// manager that makes plain wheels, a grid of slots from the code-built template and a spare
// board, and helpers that read and drive the slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelSlotFactory.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/WheelVisualFactory.h"
#include "tests/support/WheelTestScene.h"

namespace WheelGridTesting {

using namespace Kaltro::Tallix::WheelSystem;

class WheelGridTest : public ::testing::Test {
protected:
    static constexpr float Cell = 2.4f;

    void SetUp() override {
        _configs = WheelTestScene::Start();
        _configs.IsWheelInNumboForm = false;
        _configs.Initialize();
        _logSink = WheelTestScene::CollectErrors(_errors);
        _mergeEffect = WheelSlotFactory::CreateMergeEffectTemplate();
        _slotTemplate = WheelSlotFactory::CreateGridSlotTemplate(Cell, Cell, _mergeEffect);
    }
    void TearDown() override { WheelTestScene::Stop(_logSink); }

    // The manager (plain wheels), the grid (columns x rows, initialised and active) and a board
    // of boardSlots slots (initialised and active).
    void Build(int columns = 3, int rows = 2, int boardSlots = 4) {
        _stage = Platform::SceneObject::Create("WheelStage");
        _manager = _stage->AddComponent<WheelSystemManager>();
        _manager->wheelItemTemplate = WheelVisualFactory::CreateWheelItemTemplate();
        _manager->wheelLevelMaterials = WheelVisualFactory::CreateWheelLevelMaterials();
        Platform::SceneObject* gridObject = Platform::SceneObject::Create("Grid", _stage);
        _grid = gridObject->AddComponent<WheelSlotManager>();
        _grid->slotControllerTemplate = _slotTemplate;
        _grid->xCount = columns;
        _grid->yCount = rows;
        _grid->xCellSize = Cell;
        _grid->yCellSize = Cell;
        Platform::SceneObject* boardObject = Platform::SceneObject::Create("Board", _stage);
        boardObject->GetTransform().SetLocalPosition(Platform::Vector3(0.f, -3.f, 0.f));
        _board = boardObject->AddComponent<WheelBoardSlotManager>();
        for (int i = 0; i < boardSlots; ++i)
            _board->boardSlotControllers.emplace_back(WheelSlotFactory::CreateBoardSlot(
                *boardObject, Platform::Vector3((static_cast<float>(i) - 1.5f) * Cell, 0.f, 0.f), Cell, _mergeEffect));
        _manager->wheelSlotManager = Platform::Ref<WheelSlotManager>(_grid);
        _manager->wheelBoardSlotManager = Platform::Ref<WheelBoardSlotManager>(_board);
        _grid->Initialize(_manager);
        _board->Initialize(_manager);
        _grid->SetActiveState(true);
        _board->SetActiveState(true);
        _grid->OnPossibleWheelValueChanged.Subscribe([this] { ++_valueChanges; });
        _grid->OnComboRow.Subscribe([this](int row, bool full) { _combos.push_back({row, full}); });
        _grid->OnSlotsChanged.Subscribe([this] { ++_slotsChanged; });
        _board->OnBoardChanged.Subscribe([this] { ++_boardChanged; });
    }

    WheelSlotController& Slot(int x, int y) { return *_grid->GetWheelSlotControllerByIndex(x, y); }
    WheelBoardSlotController& BoardSlot(int i) { return *_board->boardSlotControllers[static_cast<size_t>(i)].Get(); }
    WheelItem* WheelAt(int x, int y) { return Slot(x, y).ActiveWheelItem.Get(); }
    // A new wheel put into grid cell (x, y) (saved).
    WheelItem* Put(int level, int x, int y) {
        WheelItem* wheel = _manager->CreateWheelItem(level, false);
        EXPECT_TRUE(_grid->AddNewWheelToSlot(wheel, x, y, true));
        return wheel;
    }
    WheelItem* PutOnBoard(int level) {
        WheelItem* wheel = _manager->CreateWheelItem(level, false);
        EXPECT_TRUE(_board->AddNewWheelToBoard(wheel, true));
        return wheel;
    }
    // What the drag input does for a release of from's wheel over target (swapping as given).
    static DragResult Drop(WheelSlotControllerBase& from, WheelSlotControllerBase& target, bool swapping = false) {
        from.OnDragStart();
        DragResult result = DragResult::None;
        target.OnDroppedOver(&from, result);
        if (result == DragResult::Merge || result == DragResult::EmptyPosition) {
            from.OnDragEnd(&target);
        } else if (result == DragResult::Swap && swapping) {
            const int d = from.GetLevel(), t = target.GetLevel();
            from.OnSwap(t);
            target.OnSwap(d);
        } else {
            from.OnDragEnd(nullptr);
        }
        return result;
    }

    // "3 - 1" for grid row y (levels, "-" an empty cell).
    std::string Row(int y) {
        std::string out;
        for (int x = 0; x < _grid->xCount; ++x) {
            if (x > 0) out += ' ';
            const WheelItem* w = WheelAt(x, y);
            out += w == nullptr ? "-" : std::to_string(w->Level);
        }
        return out;
    }
    std::string BoardLayout() {
        std::string out;
        for (size_t i = 0; i < _board->boardSlotControllers.size(); ++i) {
            if (i > 0) out += ' ';
            const WheelItem* w = BoardSlot(static_cast<int>(i)).ActiveWheelItem.Get();
            out += w == nullptr ? "-" : std::to_string(w->Level);
        }
        return out;
    }
    // The turn speeds of row y ("50 -50 0", "." for an empty cell).
    std::string Speeds(int y) {
        std::string out;
        for (int x = 0; x < _grid->xCount; ++x) {
            if (x > 0) out += ' ';
            const WheelItem* w = WheelAt(x, y);
            out += w == nullptr ? "." : std::to_string(static_cast<int>(w->TurnSpeed));
        }
        return out;
    }
    // Live wheels in the scene (not yet destroyed).
    static int LiveWheels() {
        int n = 0;
        for (WheelItem* w : Platform::Scene::FindComponents<WheelItem>(true))
            if (!w->Object().IsDestroyed()) ++n;
        return n;
    }

    static std::string GridText() {
        return Platform::SettingsStore::GetString(PlayerPrefKeys::WheelSlotSaveData, "<absent>");
    }
    static std::string BoardText() {
        return Platform::SettingsStore::GetString(PlayerPrefKeys::WheelBoardSlotSaveData, "<absent>");
    }
    static void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) Platform::FrameLoop::RunFrame(1.0 / 60.0);
    }

    GameConfigs _configs;
    std::vector<std::string> _errors;
    int _logSink = -1;
    Platform::SceneObject* _mergeEffect = nullptr;
    Platform::SceneObject* _slotTemplate = nullptr;
    Platform::SceneObject* _stage = nullptr;
    WheelSystemManager* _manager = nullptr;
    WheelSlotManager* _grid = nullptr;
    WheelBoardSlotManager* _board = nullptr;
    int _valueChanges = 0;
    int _slotsChanged = 0;
    int _boardChanged = 0;
    std::vector<std::pair<int, bool>> _combos;
};

} // namespace WheelGridTesting
