/*
 * Keeps a wheel's offered level in step with the power text and colour derived from it. Listeners
 * are told last, so they read the new values.
 */
#include "economy/shop/WheelIAPProduct.h"

#include "stages/wheel/WheelSystemManager.h"

using Kaltro::Tallix::WheelSystem::WheelSystemManager;

void WheelIAPProduct::SetWheelProductOfferLevel(int wheelLevel, const WheelSystemManager* wheelSystemManager) {
    // The first offer always writes its text and colour (level 0 equals the starting level).
    if (_offerTextSet && wheelLevel == WheelOfferLevel) return;
    _offerTextSet = true;
    WheelOfferLevel = wheelLevel;
    WheelPowerString = std::to_string(WheelSystemManager::GetWheelNumberFromLevel(wheelLevel));
    // Without a manager the colour keeps its previous value.
    if (wheelSystemManager != nullptr) WheelPowerColor = wheelSystemManager->GetMainColorForWheelLevel(wheelLevel);
    OnOfferUpdated.Raise(this);
}

std::string WheelIAPProduct::FormatCountText(int) { return std::string(); }
