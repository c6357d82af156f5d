#pragma once
// WheelBoardSlotController: one slot of the spare-wheel board: it holds a wheel that never
// turns, takes drops like a grid slot (place, merge, swap), and has no chain, stick or
// end-of-frame report.
#include "stages/wheel/WheelSlotControllerBase.h"

namespace Kaltro::Tallix::WheelSystem {

class WheelBoardSlotController : public WheelSlotControllerBase {
public:
    PLATFORM_CLONEABLE(WheelBoardSlotController)

protected:
    void OnInitialize() override {}
    void OnActiveStateChanged() override {}
    void OnUnloadLevel() override {}
    // A wheel set into the slot stops turning (turn speed 0).
    void OnActiveWheelItemChanged(WheelItem* wheelItem) override;
    void OnDragStarted() override {}
};

} // namespace Kaltro::Tallix::WheelSystem
