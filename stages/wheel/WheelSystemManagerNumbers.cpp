// WheelSystemManager's number look-ups, in a source of their own: the vault's add-wheel perk
// uses them without pulling the whole stage into its programs.
#include "core/config/GameConfigs.h"
#include "core/utilities/GameUtilities.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/numbers/NumberConvert.h"
#include "stages/wheel/WheelSystemManager.h"

using namespace Platform;

namespace Kaltro::Tallix::WheelSystem {

int WheelSystemManager::GetWheelNumberFromLevel(int level) {
    const std::vector<float>& values = GameConfigs::Current().WheelSystemWheelLevelValues;
    if (values.empty()) return 0;
    const int index = level > 1 ? level - 1 : 0;
    return NumberConvert::RoundToInt32Saturating(
        static_cast<double>(GenericUtilities::GetContinousData(std::span<const float>(values), index)));
}

void WheelSystemManager::GetUpgradableLevelChanceInfo(float chanceFactor, std::string& postLevelText,
                                                      float& postLevelChance) {
    int preLevel = 1;
    // Only the split is wanted: a fixed draw, so no shared random number is used up.
    GameUtilities::CalculateUpgradableLevelChanceWithDraw(chanceFactor, 1, preLevel, postLevelChance, 100.f);
    postLevelText = std::to_string(GetWheelNumberFromLevel(NumberConvert::SaturatingAdd(preLevel, 1)));
}

} // namespace Kaltro::Tallix::WheelSystem
