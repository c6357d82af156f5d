/*
 * Turns a chance factor into a level. Both drawing overloads hand one draw to the same
 * calculation, so they differ only in where the number comes from.
 */
#include "core/utilities/GameUtilities.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers/NumberConvert.h"
#include "platform/random/Random.h"

using Platform::NumberConvert;

int GameUtilities::CalculateUpgradableLevelChance(float chanceFactor, int startingLevel, int& preLevel,
                                                  float& postLevelChance) {
    return CalculateUpgradableLevelChanceWithDraw(chanceFactor, startingLevel, preLevel, postLevelChance,
                                                  Platform::Random::Range(0.f, 100.f));
}

int GameUtilities::CalculateUpgradableLevelChance(float chanceFactor, int startingLevel, int& preLevel,
                                                  float& postLevelChance, Platform::RandomStream& random) {
    return CalculateUpgradableLevelChanceWithDraw(chanceFactor, startingLevel, preLevel, postLevelChance,
                                                  random.Range(0.f, 100.f));
}

// With start 3 and factor 250, steps is 2, preLevel is 5 and 50 is left, so a draw up to 50 gives
// 6. A factor of -50 floors to -1 step, max keeps level 3, and no draw from 0 to 100 reaches the
// chance of -50.
int GameUtilities::CalculateUpgradableLevelChanceWithDraw(float chanceFactor, int startingLevel, int& preLevel,
                                                          float& postLevelChance, float draw) {
    // Single precision throughout, as the factor tables are floats; huge or broken factors
    // saturate instead of overflowing (NaN gives no steps).
    const int steps = NumberConvert::SaturatingToInt32(std::floor(chanceFactor / 100.f));
    preLevel = std::max(startingLevel, NumberConvert::SaturatingAdd(startingLevel, steps));
    // Counts the levels really added after saturation, in 64 bits so the difference cannot
    // overflow.
    const int64_t sureLevels = static_cast<int64_t>(preLevel) - static_cast<int64_t>(startingLevel);
    postLevelChance = chanceFactor - 100.f * static_cast<float>(sureLevels);
    return draw <= postLevelChance ? NumberConvert::SaturatingAdd(preLevel, 1) : preLevel;
}
