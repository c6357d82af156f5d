/*
 * Builds the grid of slots, restores the saved wheels into it and reacts to the slots' events. A
 * changed wheel reaches this class twice: at once, when the grid is saved, and at the end of the
 * frame, when the row's combo, the turning chain and the value event follow. Slots are found
 * through GetWheelSlotControllerByIndex, which returns null outside the grid or for a cell without
 * a slot, so callers test its result. Initialize must run first; until it ends, SaveData does
 * nothing.
 */
#include "stages/wheel/WheelSlotManager.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Scene.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelSystemManager.h"

using Platform::Vector3;

namespace Kaltro::Tallix::WheelSystem {

void WheelSlotManager::Initialize(::Kaltro::Tallix::WheelSystem::WheelSystemManager* wheelSystemManager) {
    WheelSystemManager = wheelSystemManager;
    // A negative count would become a huge size when cast to size_t for the slot list.
    xCount = std::max(xCount, 0);
    yCount = std::max(yCount, 0);
    // Made after the clamp, because it checks saved cells against these counts.
    DataManager.emplace(xCount, yCount);
    CreateSlotControllers();
    for (const Platform::Ref<WheelSlotController>& ref : WheelSlotControllers) {
        WheelSlotController* slot = ref.Get();
        if (slot == nullptr) continue;
        slot->Initialize();
        slot->OnWheelItemChanged.Subscribe(this, &WheelSlotManager::WheelSlotController_OnWheelItemChanged);
        slot->OnSlotActiveWheelItemChanged.Subscribe(this,
                                                     &WheelSlotManager::WheelSlotController_OnSlotActiveWheelItemChanged);
        slot->OnWheelSlotControllerDragStarted.Subscribe(
            this, &WheelSlotManager::WheelSlotController_OnWheelSlotControllerDragStarted);
    }
    LoadData();
    // Must come last: each wheel restored by LoadData fires the change event, and saving at that
    // point would overwrite the record with a half-filled grid.
    IsInitialized = true;
}

void WheelSlotManager::CreateSlotControllers() {
    WheelSlotControllers.assign(static_cast<size_t>(xCount) * static_cast<size_t>(yCount), {});
    if (slotControllerTemplate == nullptr) {
        if (!WheelSlotControllers.empty()) Platform::Log::Error("WheelSlotManager: no slot template; the grid is empty");
        return;
    }
    for (int y = 0; y < yCount; ++y) {
        for (int x = 0; x < xCount; ++x) {
            Platform::SceneObject* object = Platform::Scene::Instantiate(*slotControllerTemplate, &Object());
            auto* slot = object != nullptr ? object->GetComponent<WheelSlotController>() : nullptr;
            if (slot == nullptr) {
                Platform::Log::Error("WheelSlotManager: the slot template has no WheelSlotController");
                if (object != nullptr) object->Destroy();
                // The cell stays without a slot; lookups return null for it and its row cannot be
                // complete.
                continue;
            }
            object->GetTransform().SetLocalPositionAndRotation(CalculateCellLocalPosition(x, y),
                                                               Platform::Quaternion::Identity());
            slot->SetIndex(x, y);
            // Stored column by column: with 3 rows, cell (2, 1) is at 2 * 3 + 1 = 7.
            // GetWheelSlotControllerByIndex uses the same formula.
            WheelSlotControllers[static_cast<size_t>(x) * yCount + y] = Platform::Ref<WheelSlotController>(slot);
        }
    }
    // A second pass, because a right neighbour does not exist yet when its left one is made, and
    // placing the stick needs both positions.
    for (int y = 0; y < yCount; ++y)
        for (int x = 0; x < xCount; ++x)
            if (WheelSlotController* slot = GetWheelSlotControllerByIndex(x, y))
                slot->SetNeighbourSlots(GetLeftWheelSlotController(x, y), GetRightWheelSlotController(x, y));
}

void WheelSlotManager::LoadData() {
    if (!DataManager) return;
    for (const WheelSlotDataManager::Data& entry : DataManager->LoadData()) {
        WheelSlotController* slot = GetWheelSlotControllerByIndex(entry.slotIndexX, entry.slotIndexY);
        // Checked before a wheel is created, so a skipped entry leaves no object behind.
        if (slot == nullptr || slot->IsFull() || WheelSystemManager == nullptr) continue;
        WheelItem* wheel = WheelSystemManager->CreateWheelItem(entry.level, false);
        if (wheel == nullptr) continue;
        // A wheel that got no slot would otherwise stay behind with no slot to unload it.
        if (!AddNewWheelToSlot(wheel, entry.slotIndexX, entry.slotIndexY, false)) wheel->DestroyWheel();
    }
}

// On false the wheel is untouched and still the caller's to place or destroy. Once initialised,
// placing it already reaches SaveData through the slot's change event, whatever saveData says.
bool WheelSlotManager::AddNewWheelToSlot(WheelItem* wheelItem, int x, int y, bool saveData) {
    WheelSlotController* slot = GetWheelSlotControllerByIndex(x, y);
    if (wheelItem == nullptr || slot == nullptr || slot->IsFull()) return false;
    slot->AssignWheelItemToSlot(wheelItem);
    if (saveData) SaveData();
    return true;
}

void WheelSlotManager::SetActiveState(bool isActive) {
    if (IsActive == isActive) return;
    IsActive = isActive;
    for (const Platform::Ref<WheelSlotController>& ref : WheelSlotControllers)
        if (WheelSlotController* slot = ref.Get()) slot->SetActiveState(isActive);
    // On activation subscribers get the state of every row, complete or not.
    if (isActive) CheckRowCombo();
}

void WheelSlotManager::CheckRowCombo(int row) {
    if (row < 0 || row >= yCount) return;
    OnComboRow.Raise(row, CheckRowComboWithoutEventFiring(row));
}

void WheelSlotManager::CheckRowCombo() {
    for (int row = 0; row < yCount; ++row) CheckRowCombo(row);
}

// A wheel being dragged still counts, because its slot keeps it until the drop. A grid without
// columns gives false rather than a trivially complete row.
bool WheelSlotManager::CheckRowComboWithoutEventFiring(int row) const {
    if (row < 0 || row >= yCount || xCount <= 0) return false;
    for (int x = 0; x < xCount; ++x) {
        const WheelSlotController* slot = GetWheelSlotControllerByIndex(x, row);
        if (slot == nullptr || !slot->IsFull()) return false;
    }
    return true;
}

// Unloading slots raises no change events, so the record is not rewritten along the way; it is
// cleared once at the end, even while saving is disabled.
void WheelSlotManager::UnloadLevel() {
    for (int y = 0; y < yCount; ++y)
        for (int x = 0; x < xCount; ++x)
            if (WheelSlotController* slot = GetWheelSlotControllerByIndex(x, y)) slot->UnloadLevel();
    if (DataManager) DataManager->ResetSaveData();
}

void WheelSlotManager::SetSaveDisabledState(bool isDisabled) {
    IsSaveDisabled = isDisabled;
    // Catches up on changes made while saving was off.
    if (!isDisabled) SaveData();
}

void WheelSlotManager::SaveData() {
    if (!IsInitialized) return;
    // Disabled saving skips only the record; OnSlotsChanged is still raised.
    if (!IsSaveDisabled && DataManager) {
        _saveBuffer.clear();
        for (int x = 0; x < xCount; ++x) {
            for (int y = 0; y < yCount; ++y) {
                const WheelSlotController* slot = GetWheelSlotControllerByIndex(x, y);
                const WheelItem* wheel = slot != nullptr ? slot->ActiveWheelItem.Get() : nullptr;
                if (wheel != nullptr) _saveBuffer.push_back({wheel->Level, x, y});
            }
        }
        DataManager->SaveData(_saveBuffer);
    }
    OnSlotsChanged.Raise();
}

// Reaches the wheels held now; one placed later is not covered by this call. Sticks get the value
// even where the slot is empty.
void WheelSlotManager::UpdateAllSlotControllersActiveWheelTurnSpeed(float speed) {
    for (const Platform::Ref<WheelSlotController>& ref : WheelSlotControllers) {
        WheelSlotController* slot = ref.Get();
        if (slot == nullptr) continue;
        slot->TryAdjustActiveWheelTurnSpeed(speed);
        if (WheelTransmitterStick* stick = slot->transmitterStick.Get()) stick->AngularTurnSpeedMultiplier = speed;
    }
}

// The named cell is opened again too, so a second call moves the exception. A cell outside the
// grid closes all slots.
void WheelSlotManager::DisableAllSlotDropOverExcept(int x, int y) {
    for (const Platform::Ref<WheelSlotController>& ref : WheelSlotControllers)
        if (WheelSlotController* slot = ref.Get())
            slot->SetDropOverDisabledState(!(slot->XIndex == x && slot->YIndex == y));
}

void WheelSlotManager::DisableSlotDrag(int x, int y) {
    if (WheelSlotController* slot = GetWheelSlotControllerByIndex(x, y)) slot->SetDragDisabledState(true);
}

void WheelSlotManager::ResetAllDisabledDragDropProperties() {
    for (const Platform::Ref<WheelSlotController>& ref : WheelSlotControllers) {
        if (WheelSlotController* slot = ref.Get()) {
            slot->SetDragDisabledState(false);
            slot->SetDropOverDisabledState(false);
        }
    }
}

// Columns are centred on the local origin and rows go up from it: 4 columns of 2.4 give x = -3.6,
// -1.2, 1.2 and 3.6, and row 0 lies half a cell above the origin.
Vector3 WheelSlotManager::CalculateCellLocalPosition(int x, int y) const {
    return Vector3((static_cast<float>(x) + 0.5f) * xCellSize - static_cast<float>(xCount) * xCellSize * 0.5f,
                   (static_cast<float>(y) + 0.5f) * yCellSize, 0.f);
}

Vector3 WheelSlotManager::CalculateCellWorldPosition(int x, int y) const {
    return GetTransform().TransformPoint(CalculateCellLocalPosition(x, y));
}

WheelSlotController* WheelSlotManager::GetWheelSlotControllerByIndex(int x, int y) const {
    if (!InGrid(x, y)) return nullptr;
    const size_t index = static_cast<size_t>(x) * static_cast<size_t>(yCount) + static_cast<size_t>(y);
    // The size test covers a lookup made before the list is filled, or after the counts were
    // changed.
    return index < WheelSlotControllers.size() ? WheelSlotControllers[index].Get() : nullptr;
}

WheelSlotController* WheelSlotManager::GetLeftWheelSlotController(int x, int y) const {
    return x >= 1 ? GetWheelSlotControllerByIndex(x - 1, y) : nullptr;
}

WheelSlotController* WheelSlotManager::GetRightWheelSlotController(int x, int y) const {
    return x < xCount - 1 ? GetWheelSlotControllerByIndex(x + 1, y) : nullptr;
}

bool WheelSlotManager::TryGetLeftWheelSlotController(int x, int y, WheelSlotController*& slot) const {
    slot = GetLeftWheelSlotController(x, y);
    return slot != nullptr;
}

bool WheelSlotManager::TryGetRightWheelSlotController(int x, int y, WheelSlotController*& slot) const {
    slot = GetRightWheelSlotController(x, y);
    return slot != nullptr;
}

// Uses the IsTurning flags of the last chain refresh. Numbers 10 and 20 turning and a still 40
// give 30; an empty first column gives 0, as the chain starts there.
int64_t WheelSlotManager::CalculateTotalTurningWheelValueByRow(int row) const {
    const WheelSlotController* first = GetWheelSlotControllerByIndex(0, row);
    if (first == nullptr || !first->IsFull()) return 0;
    int64_t sum = 0;
    for (int x = 0; x < xCount; ++x) {
        const WheelSlotController* slot = GetWheelSlotControllerByIndex(x, row);
        const WheelItem* wheel = slot != nullptr ? slot->ActiveWheelItem.Get() : nullptr;
        if (wheel != nullptr && slot->IsTurning) sum += wheel->Number;
    }
    return sum;
}

// Gives -1 when the grid holds no wheel.
int WheelSlotManager::GetHighestWheelItemLevel() const {
    int highest = -1;
    for (const Platform::Ref<WheelSlotController>& ref : WheelSlotControllers) {
        const WheelSlotController* slot = ref.Get();
        const WheelItem* wheel = slot != nullptr ? slot->ActiveWheelItem.Get() : nullptr;
        if (wheel != nullptr) highest = std::max(highest, wheel->Level);
    }
    return highest;
}

// A cell outside the grid also counts as empty, though AddNewWheelToSlot refuses it.
bool WheelSlotManager::IsSlotEmpty(int x, int y) const {
    const WheelSlotController* slot = GetWheelSlotControllerByIndex(x, y);
    return slot == nullptr || !slot->IsFull();
}

bool WheelSlotManager::IsEverySlotEmpty() const {
    for (const Platform::Ref<WheelSlotController>& ref : WheelSlotControllers) {
        const WheelSlotController* slot = ref.Get();
        if (slot != nullptr && slot->IsFull()) return false;
    }
    return true;
}

// Columns run upwards within a row, so each slot reads a left neighbour already settled in this
// pass.
void WheelSlotManager::RefreshSlotControllerChainMotions() {
    for (int y = 0; y < yCount; ++y)
        for (int x = 0; x < xCount; ++x)
            if (WheelSlotController* slot = GetWheelSlotControllerByIndex(x, y)) slot->RefreshChainMotion();
}

void WheelSlotManager::WheelSlotController_OnSlotActiveWheelItemChanged(WheelItem*) { SaveData(); }

void WheelSlotManager::WheelSlotController_OnWheelSlotControllerDragStarted(int, int y) {
    // Raised as false directly, since the row check would still count the lifted wheel.
    OnComboRow.Raise(y, false);
    RefreshSlotControllerChainMotions();
}

void WheelSlotManager::WheelSlotController_OnWheelItemChanged(int, int y) {
    // The order matters: subscribers to the value event can read row sums that already reflect the
    // refreshed chain.
    CheckRowCombo(y);
    RefreshSlotControllerChainMotions();
    OnPossibleWheelValueChanged.Raise();
}

void WheelSlotManager::OnDestroy() {
    for (const Platform::Ref<WheelSlotController>& ref : WheelSlotControllers) {
        if (WheelSlotController* slot = ref.Get()) {
            // The slots' events were given this manager as their target, so a slot that outlives
            // it must not call it.
            slot->OnWheelItemChanged.Unsubscribe(this);
            slot->OnSlotActiveWheelItemChanged.Unsubscribe(this);
            slot->OnWheelSlotControllerDragStarted.Unsubscribe(this);
        }
    }
}

} // namespace Kaltro::Tallix::WheelSystem
