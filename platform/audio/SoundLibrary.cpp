/*
 * Builds the game's sound effects from small recipes of timed tones and noise bursts. A request
 * looks in the cache first, then checks the name against the fixed list, renders the recipe and
 * keeps the clip, so later requests share the same object. The list and the recipes are separate:
 * a new sound needs an entry in both under the same spelling.
 */
#include "platform/audio/SoundLibrary.h"

#include <map>

#include "platform/audio/SoundSynth.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

using Wave = SoundSynth::Wave;
using Tone = SoundSynth::Tone;

// Start, seconds, attack and release are all in seconds, with start counted from the beginning of
// the clip; tones whose times overlap are added together.
Tone Make(Wave shape, float startHz, float endHz, float start, float seconds, float volume, float attack = 0.004f,
          float release = 0.04f) {
    Tone t;
    t.Shape = shape;
    t.StartHz = startHz;
    t.EndHz = endHz;
    t.Start = start;
    t.Seconds = seconds;
    t.Volume = volume;
    t.Attack = attack;
    t.Release = release;
    return t;
}

// The 1 Hz values do not shape the noise, but the synth skips a tone whose frequencies are not
// above 0.
Tone Noise(float start, float seconds, float volume, float smoothing, float attack = 0.002f, float release = 0.05f) {
    Tone t = Make(Wave::Noise, 1.f, 1.f, start, seconds, volume, attack, release);
    t.Smoothing = smoothing;
    return t;
}

// An unmatched name gives no tones, which would render as a clip without samples.
std::vector<Tone> Recipe(std::string_view name) {
    if (name == "pop") return {Make(Wave::Sine, 620.f, 180.f, 0.f, 0.09f, 0.7f, 0.002f, 0.06f), Noise(0.f, 0.012f, 0.2f, 0.3f, 0.001f, 0.008f)};
    // The second note starts at 0.07 s, just as the first ends.
    if (name == "coin") return {Make(Wave::Square, 988.f, 988.f, 0.f, 0.07f, 0.3f, 0.002f, 0.01f),
                                Make(Wave::Square, 1319.f, 1319.f, 0.07f, 0.25f, 0.3f, 0.002f, 0.2f)};
    // The triangle glides an octave above the sine (660 to 1760 over 330 to 880). The closing note
    // enters at 0.16 s, 0.02 s before the glides end, and the clip lasts 0.3 s.
    if (name == "merge") return {Make(Wave::Sine, 330.f, 880.f, 0.f, 0.18f, 0.6f, 0.005f, 0.04f),
                                 Make(Wave::Triangle, 660.f, 1760.f, 0.f, 0.18f, 0.25f, 0.005f, 0.04f),
                                 Make(Wave::Sine, 1320.f, 1320.f, 0.16f, 0.14f, 0.4f, 0.003f, 0.12f)};
    if (name == "buy") return {Make(Wave::Square, 784.f, 784.f, 0.f, 0.06f, 0.25f, 0.002f, 0.01f),
                               Make(Wave::Square, 1175.f, 1175.f, 0.06f, 0.08f, 0.25f, 0.002f, 0.02f),
                               Make(Wave::Sine, 1568.f, 1568.f, 0.12f, 0.22f, 0.45f, 0.002f, 0.18f),
                               Noise(0.f, 0.03f, 0.15f, 0.2f)};
    if (name == "click") return {Make(Wave::Square, 1800.f, 1200.f, 0.f, 0.025f, 0.35f, 0.001f, 0.02f)};
    if (name == "error") {
        Tone a = Make(Wave::Square, 220.f, 210.f, 0.f, 0.12f, 0.35f, 0.003f, 0.03f);
        Tone b = Make(Wave::Square, 180.f, 170.f, 0.14f, 0.18f, 0.35f, 0.003f, 0.08f);
        // A duty of 0.3 holds the square wave high for 30% of each period. The two buzzes are 0.02
        // s apart, since the first ends at 0.12 s and the second starts at 0.14 s.
        a.Duty = b.Duty = 0.3f;
        return {a, b};
    }
    // Fading in for 0.15 s and out for 0.18 s leaves only 0.02 s of the 0.35 s at full level.
    if (name == "whoosh") return {Noise(0.f, 0.35f, 0.7f, 0.9f, 0.15f, 0.18f)};
    // Notes enter every 0.1 s but last 0.12 s, so neighbours overlap slightly; the last one has a
    // quiet sine an octave above it.
    if (name == "win") return {Make(Wave::Triangle, 523.f, 523.f, 0.f, 0.12f, 0.45f, 0.004f, 0.03f),
                               Make(Wave::Triangle, 659.f, 659.f, 0.1f, 0.12f, 0.45f, 0.004f, 0.03f),
                               Make(Wave::Triangle, 784.f, 784.f, 0.2f, 0.12f, 0.45f, 0.004f, 0.03f),
                               Make(Wave::Triangle, 1047.f, 1047.f, 0.3f, 0.4f, 0.5f, 0.004f, 0.3f),
                               Make(Wave::Sine, 2094.f, 2094.f, 0.3f, 0.4f, 0.15f, 0.004f, 0.3f)};
    if (name == "fail") return {Make(Wave::Triangle, 392.f, 370.f, 0.f, 0.2f, 0.5f, 0.005f, 0.04f),
                                Make(Wave::Triangle, 330.f, 311.f, 0.2f, 0.2f, 0.5f, 0.005f, 0.04f),
                                Make(Wave::Triangle, 262.f, 196.f, 0.4f, 0.45f, 0.5f, 0.005f, 0.3f)};
    if (name == "grind") return {Noise(0.f, 0.4f, 0.5f, 0.75f, 0.02f, 0.15f),
                                 Make(Wave::Saw, 70.f, 55.f, 0.f, 0.4f, 0.3f, 0.02f, 0.15f)};
    if (name == "hit") return {Make(Wave::Sine, 900.f, 500.f, 0.f, 0.06f, 0.5f, 0.001f, 0.04f), Noise(0.f, 0.015f, 0.3f, 0.1f, 0.001f, 0.01f)};
    if (name == "pin") return {Make(Wave::Sine, 1200.f, 1500.f, 0.f, 0.05f, 0.4f, 0.002f, 0.03f)};
    if (name == "trash") return {Noise(0.f, 0.25f, 0.5f, 0.6f, 0.005f, 0.15f),
                                 Make(Wave::Square, 140.f, 90.f, 0.f, 0.2f, 0.2f, 0.005f, 0.12f)};
    if (name == "unlock") return {Make(Wave::Triangle, 660.f, 660.f, 0.f, 0.08f, 0.45f, 0.003f, 0.02f),
                                  Make(Wave::Triangle, 990.f, 990.f, 0.08f, 0.2f, 0.45f, 0.003f, 0.15f)};
    if (name == "break") return {Noise(0.f, 0.45f, 0.9f, 0.85f, 0.002f, 0.4f),
                                 Make(Wave::Sine, 120.f, 40.f, 0.f, 0.3f, 0.5f, 0.002f, 0.25f)};
    return {};
}

// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

} // namespace

const std::vector<std::string>& SoundLibrary::Names() {
    static const std::vector<std::string> names = {"pop",   "coin", "merge", "buy", "click", "error",  "whoosh", "win",
                                                   "fail",  "grind", "hit",  "pin", "trash", "unlock", "break"};
    return names;
}

bool SoundLibrary::Has(std::string_view name) {
    for (const auto& n : Names())
        if (n == name) return true;
    return false;
}

std::shared_ptr<AudioClip> SoundLibrary::Get(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Checked before rendering, so an unknown name never leaves an empty clip in the cache.
    if (!Has(name)) {
        Log::Error("No sound named " + std::string(name));
        return nullptr;
    }
    auto clip = SoundSynth::Render(std::string(name), Recipe(name));
    cache.emplace(std::string(name), clip);
    return clip;
}

} // namespace Platform
