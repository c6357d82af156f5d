#pragma once
// GameUtilities: the split of a chance factor into whole level steps and a percentage, used
// when a bought piece or wheel may come out one or more levels above the starting one.
// Every 100 points of the factor is one sure level; the remainder is the percent chance of
// one more.
#include "platform/random/RandomStream.h"

class GameUtilities {
public:
    // preLevel = startingLevel + floor(factor / 100) (never below startingLevel),
    // postLevelChance = the factor left over; returns preLevel + 1 when a draw from [0, 100]
    // (both ends possible) is at most postLevelChance, else preLevel. Draws from the shared
    // random numbers.
    static int CalculateUpgradableLevelChance(float chanceFactor, int startingLevel, int& preLevel,
                                              float& postLevelChance);
    // The same with the draw taken from the given stream.
    static int CalculateUpgradableLevelChance(float chanceFactor, int startingLevel, int& preLevel,
                                              float& postLevelChance, Platform::RandomStream& random);
    // The same with the draw (0..100) given.
    static int CalculateUpgradableLevelChanceWithDraw(float chanceFactor, int startingLevel, int& preLevel,
                                                      float& postLevelChance, float draw);
};
