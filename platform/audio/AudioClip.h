#pragma once
// AudioClip: a sound in memory: mono float samples (-1 .. 1) at a sample rate, with a
// name. The game's clips are made in code (SoundSynth, SoundLibrary). Clips are shared
// (std::shared_ptr) and compared by identity.
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip {
public:
    // Samples that are not finite become 0 and the rest are clamped to -1 .. 1; a rate
    // below 1 becomes 44100.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    int SampleCount() const { return static_cast<int>(_samples.size()); }
    float Length() const;  // seconds
    float Peak() const;    // largest absolute sample

private:
    friend class Audio;

    std::string _name;
    std::vector<float> _samples;
    int _sampleRate = 44100;
    mutable std::shared_ptr<void> _voice; // the sound device's copy, made by Audio on first play
};

} // namespace Platform
