#pragma once
// WheelSlotController: one cell of the wheel grid: its column and row, its neighbours in the
// row, the chain rule (a wheel turns when its left neighbour's turns, column 0 when its row has
// power), the transmitter stick to its right neighbour, and the end-of-frame report of a
// change of its wheel.
#include "platform/routine/RoutineHandle.h"
#include "stages/wheel/WheelSlotControllerBase.h"
#include "stages/wheel/WheelTransmitterStick.h"

namespace Kaltro::Tallix::WheelSystem {

class WheelSlotController : public WheelSlotControllerBase {
public:
    PLATFORM_CLONEABLE(WheelSlotController)

    // Turn speeds the chain gives a turning wheel (odd columns turn the other way).
    static constexpr float TurnSpeedValue = 50.f;

    // Set in the scene: a child of the slot.
    Platform::Ref<WheelTransmitterStick> transmitterStick;

    int XIndex = 0;
    int YIndex = 0;
    Platform::Ref<WheelSlotController> LeftSlotController;
    Platform::Ref<WheelSlotController> RightSlotController;
    bool IsTurning = false;
    bool IsTurnDirectionCCW = false;
    bool IsTurnBlocked = false;

    // (x, y): raised at the end of the frame in which the slot's wheel was set or cleared.
    Platform::Event<int, int> OnWheelItemChanged;
    // (x, y): the slot's wheel was picked up.
    Platform::Event<int, int> OnWheelSlotControllerDragStarted;

    // Stores the cell; odd columns turn counter-clockwise (the stick too).
    void SetIndex(int x, int y);
    // Stores both; with a right neighbour the stick stands midway between the two slots.
    void SetNeighbourSlots(WheelSlotController* left, WheelSlotController* right);
    void SetTurnBlockedState(bool state) { IsTurnBlocked = state; }
    // The chain rule for this slot (its left neighbour settled first).
    void RefreshChainMotion();
    // The wheel's TurnSpeedMultiplier := speed, when the slot holds one.
    void TryAdjustActiveWheelTurnSpeed(float speed);
    // An end-of-frame report is waiting.
    bool HasPendingChangeReport() const { return _pendingReports > 0; }
    // Raises one waiting report now (the end-of-frame routine calls it).
    void RaisePendingChangeReport();

    void OnEnable() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void OnInitialize() override;
    void OnActiveStateChanged() override;
    void OnUnloadLevel() override;
    void OnActiveWheelItemChanged(WheelItem* wheelItem) override;
    void OnDragStarted() override;

private:
    void StartChangeReport();

    int _pendingReports = 0;
    Platform::RoutineHandle _reportRoutine;
};

} // namespace Kaltro::Tallix::WheelSystem
