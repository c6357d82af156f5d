/*
 * Keeps the one wheel a slot holds and carries out the slot's side of a drag, both as the source
 * and as the target. Changes that others must hear of go through SetActiveWheelItem, which calls
 * the subclass hook and then raises the event; unloading and destroying bypass it. A drag begins
 * with OnDragStart, the target decides in OnDroppedOver, and the source finishes in OnDragEnd or
 * OnSwap, where IsDragging is cleared.
 */
#include "stages/wheel/WheelSlotControllerBase.h"

#include <limits>

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "core/game/GameManager.h"
#include "stages/wheel/WheelItem.h"

using Platform::HapticPreset;
using Platform::Quaternion;

namespace Kaltro::Tallix::WheelSystem {

namespace {

// Dominant feedback through the game manager ("pin" and "merge": the configured pinSound and
// mergeSound).
void Feedback(HapticPreset preset, std::string_view sound) {
    GameManager::DoHaptic(preset, true);
    GameManager::PlayMergeBoardSound(sound);
}

} // namespace

void WheelSlotControllerBase::Initialize() {
    IsAcquired = true;
    IsDragging = false;
    IsInitialized = true;
    OnInitialize();
}

void WheelSlotControllerBase::SetActiveState(bool isActive) {
    IsActive = isActive;
    OnActiveStateChanged();
}

void WheelSlotControllerBase::UnloadLevel() {
    if (WheelItem* wheel = ActiveWheelItem.Get()) wheel->DestroyWheel();
    ActiveWheelItem.Reset();
    IsDragging = false;
    OnUnloadLevel();
}

void WheelSlotControllerBase::AssignWheelItemToSlot(WheelItem* wheelItem) {
    SetActiveWheelItem(wheelItem);
    // Read again from the slot, since the hook or a subscriber may have replaced the wheel while
    // it was being set.
    if (WheelItem* wheel = ActiveWheelItem.Get()) wheel->GetTransform().SetPosition(GetTransform().Position());
}

// The wheel held before is only let go, not destroyed. Field and transform are set first, so the
// hook and the subscribers see the slot's new state.
void WheelSlotControllerBase::SetActiveWheelItem(WheelItem* wheelItem) {
    ActiveWheelItem = Platform::Ref<WheelItem>(wheelItem);
    if (wheelItem != nullptr)
        wheelItem->GetTransform().SetPositionAndRotation(GetTransform().Position(), Quaternion::Identity());
    OnActiveWheelItemChanged(wheelItem);
    OnSlotActiveWheelItemChanged.Raise(wheelItem);
}

void WheelSlotControllerBase::DestroyActiveWheelItem() {
    WheelItem* wheel = ActiveWheelItem.Get();
    // The slot is emptied before the wheel goes, so code run by DestroyWheel already finds
    // IsFull() false.
    ActiveWheelItem.Reset();
    if (wheel != nullptr) wheel->DestroyWheel();
}

DragResult WheelSlotControllerBase::CalculateDragResult(IDraggableWheel* draggedWheel) {
    if (!IsAcquired || draggedWheel == nullptr) return DragResult::None;
    if (!IsFull()) return DragResult::EmptyPosition;
    // Level 3 dropped on 3 merges, 3 on 5 swaps.
    return draggedWheel->GetLevel() == GetLevel() ? DragResult::Merge : DragResult::Swap;
}

bool WheelSlotControllerBase::IsDraggable() { return IsAcquired && IsFull() && !IsDragDisabled; }

std::string WheelSlotControllerBase::GetInfoText() {
    WheelItem* wheel = ActiveWheelItem.Get();
    return wheel != nullptr ? wheel->InfoText : std::string();
}

WheelItem* WheelSlotControllerBase::GetWheelItem() { return ActiveWheelItem.Get(); }

bool WheelSlotControllerBase::IsEmpty() { return !IsFull(); }

int WheelSlotControllerBase::GetLevel() {
    WheelItem* wheel = ActiveWheelItem.Get();
    return wheel != nullptr ? wheel->Level : 0;
}

void WheelSlotControllerBase::OnDragStart() {
    if (WheelItem* wheel = ActiveWheelItem.Get()) wheel->GetTransform().SetRotation(Quaternion::Identity());
    // Set before the hook: in a grid slot it leads to a chain refresh, which must already see this
    // wheel as lifted.
    IsDragging = true;
    OnDragStarted();
    Feedback(HapticPreset::LightImpact, "pin");
}

void WheelSlotControllerBase::OnDragEnd(IDraggableWheel* droppedItem) {
    IsDragging = false;
    // With an item given, this slot only drops its reference and reports that it is empty; the
    // wheel object is not destroyed here.
    if (droppedItem != nullptr) {
        SetActiveWheelItem(nullptr);
        return;
    }
    // Back into this slot: the same wheel is set again, so the slot's events fire once more.
    WheelItem* wheel = ActiveWheelItem.Get();
    if (wheel != nullptr) wheel->GetTransform().SetPosition(GetTransform().Position());
    SetActiveWheelItem(wheel);
}

// A swap trades levels, not objects: when a 3 and a 5 are swapped, the slot holding the 3 gets
// OnSwap(5) and keeps its own wheel. Setting that wheel again puts it back in place and fires the
// events.
void WheelSlotControllerBase::OnSwap(int otherItemLevel) {
    IsDragging = false;
    WheelItem* wheel = ActiveWheelItem.Get();
    if (wheel != nullptr) wheel->SetLevel(otherItemLevel);
    SetActiveWheelItem(wheel);
}

void WheelSlotControllerBase::OnDroppedOver(IDraggableWheel* draggedItem, DragResult& result) {
    result = CalculateDragResult(draggedItem);
    if (IsDropOverDisabled) {
        result = DragResult::None;
        return;
    }
    switch (result) {
    case DragResult::EmptyPosition: {
        WheelItem* dragged = draggedItem->GetWheelItem();
        if (dragged == nullptr) {
            result = DragResult::None; // nothing is being carried
            return;
        }
        AssignWheelItemToSlot(dragged);
        Feedback(HapticPreset::LightImpact, "pin");
        break;
    }
    case DragResult::Merge: {
        WheelItem* own = ActiveWheelItem.Get();
        WheelItem* dragged = draggedItem->GetWheelItem();
        // A wheel dropped on its own slot has equal levels and so arrives here as a merge; this
        // test refuses it before anything is destroyed.
        if (own == nullptr || dragged == nullptr || own == dragged) {
            result = DragResult::None;
            return;
        }
        PlayMergeEffect();
        dragged->DestroyWheel();
        // Two 3s leave one 4. The largest int stays as it is, since adding 1 would overflow.
        const int next = own->Level < std::numeric_limits<int>::max() ? own->Level + 1 : own->Level;
        own->SetLevel(next);
        SetActiveWheelItem(own);
        Feedback(HapticPreset::MediumImpact, "merge");
        break;
    }
    default: break; // Swap and None: the drag input decides
    }
}

void WheelSlotControllerBase::PlayMergeEffect() {
    if (mergeParticleSystemTemplate == nullptr) return;
    Platform::SceneObject* effect =
        Platform::Scene::Instantiate(*mergeParticleSystemTemplate, GetTransform().Position(), Quaternion::Identity());
    if (effect == nullptr) return;
    auto* particles = effect->GetComponent<Platform::ParticleSystem>();
    // Without a particle system no stop action would ever remove the copy, so it is destroyed
    // here.
    if (particles == nullptr) {
        effect->Destroy();
        return;
    }
    // One pass, then the effect removes itself.
    particles->Main.Looping = false;
    particles->Main.OnStop = Platform::ParticleSystem::StopAction::Destroy;
    particles->Play();
}

void WheelSlotControllerBase::OnDestroy() { OnSlotActiveWheelItemChanged.Clear(); }

} // namespace Kaltro::Tallix::WheelSystem
