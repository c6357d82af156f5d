#include "stages/wheel/WheelSystemManager.h"

namespace Kaltro::Tallix::WheelSystem {

void WheelSystemManager::Initialize() {
    // The wheel grid is not built, so the wheel mode stays off and OnWheelSystemEnabled is
    // not raised.
    _isEnabled = false;
    _isInitialized = true;
}

void WheelSystemManager::LevelLoaded(Level* level) { _level = level; }

void WheelSystemManager::UnloadLevel() { _level = nullptr; }

void WheelSystemManager::SetActiveState(bool isActive, bool everything) { _isActive = isActive; }

} // namespace Kaltro::Tallix::WheelSystem
