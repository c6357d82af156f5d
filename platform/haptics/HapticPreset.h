#pragma once
// HapticPreset: the vibration patterns the game asks the haptics service for.
namespace Platform {

enum class HapticPreset {
    Selection = 0,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

} // namespace Platform
