/*
 * Routes a preset either to an installed player callback or to an info log line, behind one on/off
 * switch. The switch and the callback live in a single function-local state, so a change applies
 * from the next Play call on. Values outside the enum are reported as errors and never reach the
 * player.
 */
#include "platform/haptics/Haptics.h"

#include <string>

#include "platform/log/Log.h"

namespace Platform {
namespace {

struct HapticsState {
    bool Enabled = true;
    std::function<void(HapticPreset)> Player;
};

HapticsState& S() {
    static HapticsState state;
    return state;
}

// Relies on Selection being the first enumerator and SoftImpact the last, with no gaps between. A
// preset appended after SoftImpact would be refused until this bound is moved.
bool IsKnown(HapticPreset preset) {
    const int v = static_cast<int>(preset);
    return v >= static_cast<int>(HapticPreset::Selection) && v <= static_cast<int>(HapticPreset::SoftImpact);
}

// The desktop's line for a preset, written out so that playing one builds no text (the
// playfield plays one on every hit).
std::string_view LogLine(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection: return "Haptic: Selection";
    case HapticPreset::Success: return "Haptic: Success";
    case HapticPreset::Warning: return "Haptic: Warning";
    case HapticPreset::Failure: return "Haptic: Failure";
    case HapticPreset::LightImpact: return "Haptic: LightImpact";
    case HapticPreset::MediumImpact: return "Haptic: MediumImpact";
    case HapticPreset::HeavyImpact: return "Haptic: HeavyImpact";
    case HapticPreset::RigidImpact: return "Haptic: RigidImpact";
    case HapticPreset::SoftImpact: return "Haptic: SoftImpact";
    }
    // Reached only by a value cast from outside the enum; Play filters those out beforehand.
    return "Haptic: Unknown";
}

} // namespace

std::string_view Haptics::PresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Warning: return "Warning";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
    case HapticPreset::RigidImpact: return "RigidImpact";
    case HapticPreset::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

void Haptics::Play(HapticPreset preset) {
    // Checked before the switch, so a bad value is logged even while haptics are off.
    if (!IsKnown(preset)) {
        Log::Error("Unknown haptic preset " + std::to_string(static_cast<int>(preset)));
        return;
    }
    HapticsState& s = S();
    if (!s.Enabled) return;
    if (s.Player) {
        s.Player(preset);
        return;
    }
    Log::Info(LogLine(preset));
}

void Haptics::SetEnabled(bool enabled) { S().Enabled = enabled; }
bool Haptics::IsEnabled() { return S().Enabled; }
// An empty function, which nullptr converts to, makes Play fall back to the log line.
void Haptics::SetPlayer(std::function<void(HapticPreset)> player) { S().Player = std::move(player); }

// Assigning a fresh state also destroys the installed player and whatever it captured.
void Haptics::ResetForTests() { S() = HapticsState{}; }

} // namespace Platform
