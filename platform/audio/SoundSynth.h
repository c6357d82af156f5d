#pragma once
// SoundSynth: makes sound clips from tones: a waveform (sine, square, triangle, saw or
// noise) whose pitch sweeps from a start to an end frequency, shaped by an attack and a
// release. The tones of a clip are mixed; the result is scaled down when it would clip.
// The same tones always give the same samples (the noise is seeded).
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Platform {

class SoundSynth {
public:
    static constexpr int SampleRate = 44100;
    static constexpr float Headroom = 0.9f; // the loudest sample of a mixed clip

    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    struct Tone {
        Wave Shape = Wave::Sine;
        float StartHz = 440.f;
        float EndHz = 440.f;      // the pitch glides there (evenly in musical steps)
        float Start = 0.f;        // seconds into the clip
        float Seconds = 0.1f;
        float Volume = 0.5f;      // 0 .. 1
        float Attack = 0.005f;    // seconds of fade-in
        float Release = 0.05f;    // seconds of fade-out at the end
        float Duty = 0.5f;        // square: share of the period that is high
        float Smoothing = 0.f;    // noise: 0 (hiss) .. 0.99 (rumble), a simple low-pass
    };

    // A clip as long as its latest tone's end. Tones with no length or bad values add nothing.
    static std::shared_ptr<AudioClip> Render(std::string name, const std::vector<Tone>& tones,
                                             int sampleRate = SampleRate);
};

} // namespace Platform
