#pragma once
// TweenTypes: the small value types shared by tweens, sequences and their handles: how
// loops repeat, how euler rotations travel, and the key a handle uses to find its tween.
#include <climits>
#include <cstdint>

namespace Platform {

// How a tween with more than one loop repeats.
enum class LoopType {
    Restart,     // every loop plays from the start value to the end value
    Yoyo,        // odd loops play backwards (end to start)
    Incremental, // every loop continues from where the last one ended (start += change)
};

// How a transform rotation tween given as euler angles (degrees) travels.
enum class RotateMode {
    Fast,          // the shortest way to the end rotation (a quaternion slerp)
    FastBeyond360, // the euler angles are interpolated as numbers: 0 -> 720 spins twice
    LocalAxisAdd,  // the value is an amount turned around the object's own axes
    WorldAxisAdd,  // the value is an amount turned around the world axes
};

// Id of a tween that was given none with SetId.
inline constexpr int NoTweenId = INT_MIN;

// Slot and generation of a pooled tween. A slot's generation grows every time its tween
// is killed, so a key of a killed (and maybe reused) tween finds nothing.
struct TweenKey {
    uint32_t Slot = 0;
    uint32_t Generation = 0; // 0: no tween
    constexpr bool operator==(const TweenKey&) const = default;
};

} // namespace Platform
