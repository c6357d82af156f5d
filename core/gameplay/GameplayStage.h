#pragma once
// GameplayStage: which stage of a map is on screen (the gameplay controller's CurrentStage),
// also used as the stage mask of sounds and haptics (None = every stage). A flag set.
#include <cstdint>

enum class GameplayStage : int32_t { None = 0, Bonus = 1, Numbo = 2, Wheel = 4, MineEvent = 8 };

constexpr GameplayStage operator|(GameplayStage a, GameplayStage b) {
    return static_cast<GameplayStage>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr GameplayStage operator&(GameplayStage a, GameplayStage b) {
    return static_cast<GameplayStage>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// True when the two sets share a flag.
constexpr bool HasAnyStage(GameplayStage a, GameplayStage b) { return (a & b) != GameplayStage::None; }
