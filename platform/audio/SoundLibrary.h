#pragma once
// SoundLibrary: the game's sounds, made in code by SoundSynth on first use and kept, so
// a name always gives the same clip: "pop", "coin", "merge", "buy", "click", "error",
// "whoosh", "win", "fail", "grind", "hit", "pin", "trash", "unlock", "break".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Platform {

class SoundLibrary {
public:
    // nullptr with an error line for a name that is not in the library.
    static std::shared_ptr<AudioClip> Get(std::string_view name);
    static bool Has(std::string_view name);
    static const std::vector<std::string>& Names();
};

} // namespace Platform
