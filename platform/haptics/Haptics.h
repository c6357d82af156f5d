#pragma once
// Haptics: plays vibration presets behind one global switch (the player's vibration
// setting). The desktop has no vibration motor: each played preset is an info line
// "Haptic: <preset>". A device back end can take over through SetPlayer.
#include <functional>
#include <string_view>

#include "platform/haptics/HapticPreset.h"

namespace Platform {

class Haptics {
public:
    // Nothing is played while the switch is off. On by default.
    static void Play(HapticPreset preset);
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // "Selection", "LightImpact", ...; "Unknown" for a value outside the presets.
    static std::string_view PresetName(HapticPreset preset);

    // Replaces the log line with a real vibration (nullptr: back to the log line).
    static void SetPlayer(std::function<void(HapticPreset)> player);

    static void ResetForTests(); // switch on, log line player
};

} // namespace Platform
