/*
 * Runs one grid cell: it counts changes of the cell's wheel and reports them at the end of the
 * frame, and it works out whether the wheel and the stick to the right neighbour turn. A change
 * raises _pendingReports and starts one routine, which drains the count through
 * RaisePendingChangeReport. Turning passes from left to right, as RefreshChainMotion reads the
 * left slot's IsTurning, so slots must be refreshed in column order, after SetIndex and
 * SetNeighbourSlots.
 */
#include "stages/wheel/WheelSlotController.h"

#include "platform/routine/Routine.h"
#include "platform/routine/Routines.h"
#include "stages/wheel/WheelItem.h"

namespace Kaltro::Tallix::WheelSystem {

namespace {

// Waits for the end of the frame, then hands over every report collected until then.
Platform::Routine ReportChangesAtEndOfFrame(Platform::Ref<WheelSlotController> slot) {
    co_await Platform::EndOfFrame();
    // The slot is looked up again on each pass, because a subscriber called by the last report may
    // have destroyed it.
    while (WheelSlotController* s = slot.Get()) {
        if (!s->HasPendingChangeReport()) break;
        s->RaisePendingChangeReport();
    }
}

} // namespace

void WheelSlotController::OnCloned(const Platform::CloneContext& context) {
    WheelSlotControllerBase::OnCloned(context);
    // Without this the copy would keep pointing at the template's stick instead of its own child.
    context.Remap(transmitterStick);
}

void WheelSlotController::SetIndex(int x, int y) {
    XIndex = x;
    YIndex = y;
    IsTurnDirectionCCW = (x & 1) != 0;
    if (WheelTransmitterStick* stick = transmitterStick.Get()) stick->SetTurnDirection(IsTurnDirectionCCW);
}

void WheelSlotController::SetNeighbourSlots(WheelSlotController* left, WheelSlotController* right) {
    LeftSlotController = Platform::Ref<WheelSlotController>(left);
    RightSlotController = Platform::Ref<WheelSlotController>(right);
    WheelTransmitterStick* stick = transmitterStick.Get();
    // The last column has no right neighbour, so its stick stays where the template put it;
    // RefreshChainMotion keeps it hidden.
    if (right == nullptr || stick == nullptr) return;
    // Midway between the two wheels; the stick keeps its own depth in front of them.
    Platform::Transform& t = stick->GetTransform();
    const float depth = t.LocalPosition().z;
    t.SetPosition((GetTransform().Position() + right->GetTransform().Position()) * 0.5f);
    const Platform::Vector3 local = t.LocalPosition();
    t.SetLocalPosition(Platform::Vector3(local.x, local.y, depth));
}

// With wheels in columns 0, 1 and 3 and nothing blocked or dragged, 0 turns at 50 and 1 at -50;
// column 2 is empty, so 3 stands still. Only the stick between 0 and 1 shows.
void WheelSlotController::RefreshChainMotion() {
    WheelItem* wheel = ActiveWheelItem.Get();
    const WheelSlotController* left = LeftSlotController.Get();
    const WheelSlotController* right = RightSlotController.Get();
    const bool holdsStill = wheel != nullptr && !IsDragging;
    const bool shown = holdsStill && right != nullptr && right->IsFull() && !right->IsDragging;
    const bool turning = !IsTurnBlocked && holdsStill && (left == nullptr || (left->IsFull() && left->IsTurning));
    if (WheelTransmitterStick* stick = transmitterStick.Get()) {
        stick->SetVisibility(shown);
        stick->SetActiveState(turning && shown);
    }
    IsTurning = turning;
    if (wheel != nullptr) wheel->TurnSpeed = turning ? (IsTurnDirectionCCW ? -TurnSpeedValue : TurnSpeedValue) : 0.f;
}

void WheelSlotController::TryAdjustActiveWheelTurnSpeed(float speed) {
    if (WheelItem* wheel = ActiveWheelItem.Get()) wheel->TurnSpeedMultiplier = speed;
}

void WheelSlotController::OnInitialize() {
    if (WheelTransmitterStick* stick = transmitterStick.Get()) {
        stick->Initialize();
        stick->SetVisibility(false);
    }
}

void WheelSlotController::OnActiveStateChanged() {
    if (WheelItem* wheel = ActiveWheelItem.Get()) wheel->SetActiveState(IsActive);
    if (WheelTransmitterStick* stick = transmitterStick.Get()) stick->SetActiveState(IsActive);
}

void WheelSlotController::OnUnloadLevel() {
    // An unload reports nothing, also not a change made earlier in this frame.
    _pendingReports = 0;
    IsTurning = false;
    if (WheelTransmitterStick* stick = transmitterStick.Get()) {
        stick->SetActiveState(false);
        stick->SetVisibility(false);
    }
}

void WheelSlotController::OnActiveWheelItemChanged(WheelItem*) {
    // A count, not a flag: two changes in one frame give two events.
    ++_pendingReports;
    StartChangeReport();
}

void WheelSlotController::OnDragStarted() { OnWheelSlotControllerDragStarted.Raise(XIndex, YIndex); }

void WheelSlotController::OnEnable() {
    // Reports that could not wait while the slot was inactive are handed over at the end of
    // the frame in which it is active again.
    if (_pendingReports > 0) StartChangeReport();
}

void WheelSlotController::StartChangeReport() {
    // A running routine picks up later changes too; an inactive slot only keeps its count until
    // OnEnable.
    if (Platform::Routines::IsRunning(_reportRoutine) || !IsActiveAndEnabled()) return;
    _reportRoutine = Platform::Routines::Start(this, ReportChangesAtEndOfFrame(Platform::Ref<WheelSlotController>(this)));
}

void WheelSlotController::RaisePendingChangeReport() {
    if (_pendingReports <= 0) return;
    // Lowered before the event, so a change that a subscriber makes to this slot adds to a correct
    // count and the same loop reports it.
    --_pendingReports;
    OnWheelItemChanged.Raise(XIndex, YIndex);
}

} // namespace Kaltro::Tallix::WheelSystem
