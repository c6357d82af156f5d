#include "stages/wheel/WheelSystemManager.h"

#include "core/config/GameConfigs.h"
#include "core/utilities/GameUtilities.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/numbers/NumberConvert.h"

namespace Kaltro::Tallix::WheelSystem {

void WheelSystemManager::Initialize() {
    // The wheel grid is not built, so the wheel mode stays off and OnWheelSystemEnabled is
    // not raised.
    _isEnabled = false;
    _isInitialized = true;
}

int WheelSystemManager::GetWheelNumberFromLevel(int level) {
    const std::vector<float>& values = GameConfigs::Current().WheelSystemWheelLevelValues;
    if (values.empty()) return 0;
    const int index = level > 1 ? level - 1 : 0;
    return Platform::NumberConvert::RoundToInt32Saturating(
        static_cast<double>(GenericUtilities::GetContinousData(std::span<const float>(values), index)));
}

void WheelSystemManager::GetUpgradableLevelChanceInfo(float chanceFactor, std::string& postLevelText,
                                                      float& postLevelChance) {
    int preLevel = 1;
    // Only the split is wanted: a fixed draw, so no shared random number is used up.
    GameUtilities::CalculateUpgradableLevelChanceWithDraw(chanceFactor, 1, preLevel, postLevelChance, 100.f);
    postLevelText = std::to_string(GetWheelNumberFromLevel(Platform::NumberConvert::SaturatingAdd(preLevel, 1)));
}

void WheelSystemManager::LevelLoaded(Level* level) { _level = level; }

void WheelSystemManager::UnloadLevel() { _level = nullptr; }

void WheelSystemManager::SetActiveState(bool isActive, bool everything) { _isActive = isActive; }

} // namespace Kaltro::Tallix::WheelSystem
