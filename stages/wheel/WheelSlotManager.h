#pragma once
// WheelSlotManager: the wheel grid: xCount by yCount slots made from a template, centred on
// the grid's origin with rows rising from it; it loads and saves the wheels
// ("WheelSlotSaveData"), reports full rows (OnComboRow), settles the chains of turning wheels
// and sums a row's turning wheels for the total turning value.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/wheel/WheelSlotController.h"
#include "stages/wheel/WheelSlotDataManager.h"

class WheelItem;

namespace Kaltro::Tallix::WheelSystem {

class WheelSystemManager;

class WheelSlotManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelSlotManager)

    // Set in the scene: a template holding a WheelSlotController.
    const Platform::SceneObject* slotControllerTemplate = nullptr;
    int xCount = 1;
    int yCount = 1;
    float xCellSize = 1.f;
    float yCellSize = 1.f;

    bool IsInitialized = false;
    bool IsActive = false;
    bool IsSaveDisabled = false;
    ::Kaltro::Tallix::WheelSystem::WheelSystemManager* WheelSystemManager = nullptr;
    std::optional<WheelSlotDataManager> DataManager;
    // The slots, column-major: index x * yCount + y (see GetWheelSlotControllerByIndex).
    std::vector<Platform::Ref<WheelSlotController>> WheelSlotControllers;

    // A change that can change the total turning value (end of the frame of a slot's change).
    Platform::Event<> OnPossibleWheelValueChanged;
    // (row, isFull): a row's fullness was tested, or a wheel was lifted from it (false).
    Platform::Event<int, bool> OnComboRow;
    // After every save request, also while saving is off.
    Platform::Event<> OnSlotsChanged;

    // Builds the slots, subscribes to them, loads the saved wheels; IsInitialized.
    void Initialize(::Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager);
    void CreateSlotControllers();
    void LoadData();
    // Nothing when (x, y) is outside the grid or the slot holds a wheel (the caller keeps the
    // wheel: false); else the wheel goes in (true) and, when asked, the grid is saved.
    bool AddNewWheelToSlot(WheelItem* wheelItem, int x, int y, bool saveData);
    // Nothing when unchanged; else every slot's SetActiveState, and on activation every row's
    // combo check from row 0 up.
    void SetActiveState(bool isActive);
    void CheckRowCombo(int row);
    void CheckRowCombo();
    bool CheckRowComboWithoutEventFiring(int row) const;
    // Every wheel destroyed without events, the saved text emptied.
    void UnloadLevel();
    // Re-enabling saves at once.
    void SetSaveDisabledState(bool isDisabled);
    void SaveData();
    void UpdateAllSlotControllersActiveWheelTurnSpeed(float speed);
    void DisableAllSlotDropOverExcept(int x, int y);
    void DisableSlotDrag(int x, int y);
    void ResetAllDisabledDragDropProperties();

    Platform::Vector3 CalculateCellLocalPosition(int x, int y) const;
    Platform::Vector3 CalculateCellWorldPosition(int x, int y) const;
    // None outside the grid.
    WheelSlotController* GetWheelSlotControllerByIndex(int x, int y) const;
    WheelSlotController* GetLeftWheelSlotController(int x, int y) const;  // when x >= 1
    WheelSlotController* GetRightWheelSlotController(int x, int y) const; // when x < xCount - 1
    bool TryGetLeftWheelSlotController(int x, int y, WheelSlotController*& slot) const;
    bool TryGetRightWheelSlotController(int x, int y, WheelSlotController*& slot) const;

    // 0 when slot (0, row) holds no wheel; else the sum of the numbers of the row's turning
    // wheels, in 64 bits.
    int64_t CalculateTotalTurningWheelValueByRow(int row) const;
    // -1 when no slot holds a wheel.
    int GetHighestWheelItemLevel() const;
    bool IsSlotEmpty(int x, int y) const;
    bool IsEverySlotEmpty() const;
    // Every slot's chain rule, rows from 0 up, each row from column 0 to the right.
    void RefreshSlotControllerChainMotions();

    // Slot handlers.
    void WheelSlotController_OnSlotActiveWheelItemChanged(WheelItem* wheelItem);
    void WheelSlotController_OnWheelSlotControllerDragStarted(int x, int y);
    void WheelSlotController_OnWheelItemChanged(int x, int y);

    void OnDestroy() override;

private:
    bool InGrid(int x, int y) const { return x >= 0 && y >= 0 && x < xCount && y < yCount; }
    std::vector<WheelSlotDataManager::Data> _saveBuffer; // reused by SaveData
};

} // namespace Kaltro::Tallix::WheelSystem
