#pragma once
// WheelBoardSlotManager: the spare-wheel board: the slots where new wheels arrive (placed in
// the scene), their saved levels ("WheelBoardSlotSaveData", refilled from the first slot at
// the next start) and making room by removing the lowest wheel.
#include <optional>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/wheel/WheelBoardSlotController.h"
#include "stages/wheel/WheelBoardSlotDataManager.h"

class WheelItem;

namespace Kaltro::Tallix::WheelSystem {

class WheelSystemManager;

class WheelBoardSlotManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelBoardSlotManager)

    // Set in the scene, in board order.
    std::vector<Platform::Ref<WheelBoardSlotController>> boardSlotControllers;

    bool IsInitialized = false;
    bool IsActive = false;
    bool IsSaveDisabled = false;
    ::Kaltro::Tallix::WheelSystem::WheelSystemManager* WheelSystemManager = nullptr;
    std::optional<WheelBoardSlotDataManager> DataManager;

    // After every save request, also while saving is off.
    Platform::Event<> OnBoardChanged;

    void Initialize(::Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager);
    void LoadData();
    // IsActive and every slot's SetActiveState (also when unchanged).
    void SetActiveState(bool isActive);
    // Every wheel destroyed without events, the saved text emptied.
    void UnloadLevel();
    // The wheel goes into the first empty slot (true) and, when asked, the board is saved.
    // With every slot full the wheel is destroyed at once and false is returned: no wheel is
    // left outside a slot.
    bool AddNewWheelToBoard(WheelItem* wheelItem, bool saveData);
    // Re-enabling saves at once.
    void SetSaveDisabledState(bool isDisabled);
    void SaveData();
    int GetEmptyBoardSlotControllerIndex() const; // -1 when none
    int EmptyBoardSlotCount() const;
    bool HasEmptyBoardSlotController() const;
    bool IsEveryBoardSlotEmpty() const;
    int GetHighestWheelItemLevel() const; // -1 without wheels
    // With every slot full, the lowest wheel (the first among equals) is destroyed without
    // event or save; nothing when a slot is empty.
    void ForceEmptySlotWithRemovingLowest();
    void BoardSlotController_OnSlotActiveWheelItemChanged(WheelItem* wheelItem);

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    std::vector<WheelBoardSlotDataManager::Data> _saveBuffer; // reused by SaveData
};

} // namespace Kaltro::Tallix::WheelSystem
