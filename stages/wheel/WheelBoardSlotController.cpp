#include "stages/wheel/WheelBoardSlotController.h"

#include "stages/wheel/WheelItem.h"

namespace Kaltro::Tallix::WheelSystem {

void WheelBoardSlotController::OnActiveWheelItemChanged(WheelItem* wheelItem) {
    // Board wheels never turn, also one that arrives straight from a turning grid cell.
    if (wheelItem != nullptr) wheelItem->TurnSpeed = 0.f;
}

} // namespace Kaltro::Tallix::WheelSystem
