/*
 * Keeps a row of board slots filled, saved and searchable. Initialize listens to the slots,
 * refills them from the saved levels and only then sets IsInitialized, which opens SaveData. From
 * then on a slot's change event leads to SaveData, which rewrites the whole list and raises
 * OnBoardChanged. The slots themselves hold the wheels; the searches and counts walk them afresh,
 * and a null slot reference is passed over.
 */
#include "stages/wheel/WheelBoardSlotManager.h"

#include <algorithm>

#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelSystemManager.h"

namespace Kaltro::Tallix::WheelSystem {

void WheelBoardSlotManager::OnCloned(const Platform::CloneContext& context) {
    // Points the copy at its own slots instead of those of the board it was copied from.
    for (Platform::Ref<WheelBoardSlotController>& slot : boardSlotControllers) context.Remap(slot);
}

void WheelBoardSlotManager::Initialize(::Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager) {
    WheelSystemManager = wheelSystemManager;
    // Must come before LoadData, which returns at once while there is no data manager.
    DataManager.emplace();
    for (const Platform::Ref<WheelBoardSlotController>& ref : boardSlotControllers) {
        WheelBoardSlotController* slot = ref.Get();
        if (slot == nullptr) continue;
        slot->Initialize();
        slot->OnSlotActiveWheelItemChanged.Subscribe(
            this, &WheelBoardSlotManager::BoardSlotController_OnSlotActiveWheelItemChanged);
    }
    LoadData();
    // Set last on purpose: a slot event during the load ends at SaveData's check, so a partly
    // filled board cannot replace the stored list.
    IsInitialized = true;
}

void WheelBoardSlotManager::LoadData() {
    if (!DataManager || WheelSystemManager == nullptr) return;
    for (const WheelBoardSlotDataManager::Data& entry : DataManager->LoadData()) {
        // Levels beyond the free slots are skipped: no wheel is made for them.
        if (!HasEmptyBoardSlotController()) break;
        WheelItem* wheel = WheelSystemManager->CreateWheelItem(entry.level, false);
        // No save is asked for here, since the level has just been read from the store.
        if (wheel != nullptr) AddNewWheelToBoard(wheel, false);
    }
}

void WheelBoardSlotManager::SetActiveState(bool isActive) {
    IsActive = isActive;
    for (const Platform::Ref<WheelBoardSlotController>& ref : boardSlotControllers)
        if (WheelBoardSlotController* slot = ref.Get()) slot->SetActiveState(isActive);
}

void WheelBoardSlotManager::UnloadLevel() {
    for (const Platform::Ref<WheelBoardSlotController>& ref : boardSlotControllers)
        if (WheelBoardSlotController* slot = ref.Get()) slot->UnloadLevel();
    // Goes straight to the data manager, so the stored text is reset even while IsSaveDisabled is
    // set, and this step raises no OnBoardChanged.
    if (DataManager) DataManager->ResetSaveData();
}

// The board takes charge of the wheel. After false the caller must not use the pointer again, as
// the wheel was either null or destroyed here.
bool WheelBoardSlotManager::AddNewWheelToBoard(WheelItem* wheelItem, bool saveData) {
    if (wheelItem == nullptr) return false;
    const int index = GetEmptyBoardSlotControllerIndex();
    if (index < 0) {
        // No slot for it: the wheel must not stay behind at the stage's origin.
        wheelItem->DestroyWheel();
        return false;
    }
    // The search returns only indices of slots that exist, so no null check is needed.
    boardSlotControllers[static_cast<size_t>(index)]->AssignWheelItemToSlot(wheelItem);
    if (saveData) SaveData();
    return true;
}

void WheelBoardSlotManager::SetSaveDisabledState(bool isDisabled) {
    IsSaveDisabled = isDisabled;
    // Writes in one go whatever changed while saving was off.
    if (!isDisabled) SaveData();
}

void WheelBoardSlotManager::SaveData() {
    if (!IsInitialized) return;
    if (!IsSaveDisabled && DataManager) {
        _saveBuffer.clear();
        for (const Platform::Ref<WheelBoardSlotController>& ref : boardSlotControllers) {
            const WheelBoardSlotController* slot = ref.Get();
            const WheelItem* wheel = slot != nullptr ? slot->ActiveWheelItem.Get() : nullptr;
            // Empty slots leave no entry. Slots holding 4, nothing, 2 are saved as 4, 2, so after
            // the next load the second wheel sits in slot 1, not slot 2.
            if (wheel != nullptr) _saveBuffer.push_back({wheel->Level});
        }
        DataManager->SaveData(_saveBuffer);
    }
    OnBoardChanged.Raise();
}

int WheelBoardSlotManager::GetEmptyBoardSlotControllerIndex() const {
    for (size_t i = 0; i < boardSlotControllers.size(); ++i) {
        const WheelBoardSlotController* slot = boardSlotControllers[i].Get();
        if (slot != nullptr && !slot->IsFull()) return static_cast<int>(i);
    }
    return -1;
}

int WheelBoardSlotManager::EmptyBoardSlotCount() const {
    int count = 0;
    for (const Platform::Ref<WheelBoardSlotController>& ref : boardSlotControllers) {
        const WheelBoardSlotController* slot = ref.Get();
        if (slot != nullptr && !slot->IsFull()) ++count;
    }
    return count;
}

bool WheelBoardSlotManager::HasEmptyBoardSlotController() const { return GetEmptyBoardSlotControllerIndex() >= 0; }

// True as well when no slot exists at all; in that case HasEmptyBoardSlotController is false, so
// the two must not be swapped for one another.
bool WheelBoardSlotManager::IsEveryBoardSlotEmpty() const {
    for (const Platform::Ref<WheelBoardSlotController>& ref : boardSlotControllers) {
        const WheelBoardSlotController* slot = ref.Get();
        if (slot != nullptr && slot->IsFull()) return false;
    }
    return true;
}

int WheelBoardSlotManager::GetHighestWheelItemLevel() const {
    int highest = -1;
    for (const Platform::Ref<WheelBoardSlotController>& ref : boardSlotControllers) {
        const WheelBoardSlotController* slot = ref.Get();
        const WheelItem* wheel = slot != nullptr ? slot->ActiveWheelItem.Get() : nullptr;
        if (wheel != nullptr) highest = std::max(highest, wheel->Level);
    }
    return highest;
}

void WheelBoardSlotManager::ForceEmptySlotWithRemovingLowest() {
    if (HasEmptyBoardSlotController()) return;
    WheelBoardSlotController* lowest = nullptr;
    int lowestLevel = 0;
    for (const Platform::Ref<WheelBoardSlotController>& ref : boardSlotControllers) {
        WheelBoardSlotController* slot = ref.Get();
        const WheelItem* wheel = slot != nullptr ? slot->ActiveWheelItem.Get() : nullptr;
        if (wheel == nullptr) continue;
        // The null test takes the first wheel whatever its level, so the starting 0 is never
        // compared. The strict comparison keeps the earlier of equals: levels 3, 2, 2 lose the
        // wheel in slot 1.
        if (lowest == nullptr || wheel->Level < lowestLevel) {
            lowest = slot;
            lowestLevel = wheel->Level;
        }
    }
    if (lowest != nullptr) lowest->DestroyActiveWheelItem();
}

// The wheel passed in is not needed, because SaveData reads every slot again.
void WheelBoardSlotManager::BoardSlotController_OnSlotActiveWheelItemChanged(WheelItem*) { SaveData(); }

void WheelBoardSlotManager::OnDestroy() {
    // A slot may outlive this manager; a subscription left behind would call into a destroyed
    // object.
    for (const Platform::Ref<WheelBoardSlotController>& ref : boardSlotControllers)
        if (WheelBoardSlotController* slot = ref.Get()) slot->OnSlotActiveWheelItemChanged.Unsubscribe(this);
}

} // namespace Kaltro::Tallix::WheelSystem
