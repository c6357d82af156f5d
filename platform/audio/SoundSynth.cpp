/*
 * Renders a list of tones into one mono clip. Each usable tone is generated sample by sample from
 * its pitch glide, wave shape and fade envelope and added into a shared buffer sized for the
 * latest tone end. Unusable tones are skipped both when sizing and when mixing, and the finished
 * mix is turned down if it is too loud.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Platform {
namespace {

constexpr double TwoPi = 6.283185307179586;

bool Usable(const SoundSynth::Tone& t) {
    return std::isfinite(t.Start) && std::isfinite(t.Seconds) && t.Seconds > 0.f && t.Start >= 0.f &&
           std::isfinite(t.StartHz) && std::isfinite(t.EndHz) && t.StartHz > 0.f && t.EndHz > 0.f &&
           std::isfinite(t.Volume) && t.Volume > 0.f && t.Seconds < 60.f && t.Start < 60.f;
}

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

} // namespace

std::shared_ptr<AudioClip> SoundSynth::Render(std::string name, const std::vector<Tone>& tones, int sampleRate) {
    if (sampleRate < 1000 || sampleRate > 192000) sampleRate = SampleRate;
    double end = 0.0;
    for (const Tone& t : tones)
        if (Usable(t)) end = std::max(end, static_cast<double>(t.Start) + t.Seconds);
    // 0.25 s at 44100 Hz gives 11025 samples. The small subtraction keeps a rounding error just
    // above a whole number from adding one more.
    const size_t total = static_cast<size_t>(std::ceil(end * sampleRate - 1e-6));
    std::vector<float> mix(total, 0.f);

    // A fixed seed makes the same tones give the same samples on each call. It must not be 0,
    // because the shifts and xors below would then stay at 0.
    uint32_t noise = 0x2545F491u;
    for (const Tone& t : tones) {
        if (!Usable(t)) continue;
        const size_t first = static_cast<size_t>(std::llround(static_cast<double>(t.Start) * sampleRate));
        const size_t count = static_cast<size_t>(std::llround(static_cast<double>(t.Seconds) * sampleRate));
        const double seconds = t.Seconds;
        double attack = std::max(0.f, std::isfinite(t.Attack) ? t.Attack : 0.f);
        double release = std::max(0.f, std::isfinite(t.Release) ? t.Release : 0.f);
        // Fades longer than the tone shrink in proportion: 0.3 s and 0.1 s in a 0.2 s tone become
        // 0.15 s and 0.05 s.
        if (attack + release > seconds) {
            const double k = seconds / (attack + release);
            attack *= k;
            release *= k;
        }
        const double ratio = static_cast<double>(t.EndHz) / t.StartHz;
        const float duty = std::clamp(std::isfinite(t.Duty) ? t.Duty : 0.5f, 0.05f, 0.95f);
        // At 1 the low-pass would take in no new noise and stay silent.
        const float smoothing = std::min(Clamp01(t.Smoothing), 0.99f);
        const float volume = Clamp01(t.Volume);
        double phase = 0.0; // in periods
        float low = 0.f;
        for (size_t i = 0; i < count && first + i < total; ++i) {
            const double time = static_cast<double>(i) / sampleRate;
            const double progress = time / seconds;
            // The glide is even in pitch, not in Hz: from 200 to 800 Hz the halfway point is 400.
            const double hz = t.StartHz * std::pow(ratio, progress);
            float wave = 0.f;
            const double p = phase - std::floor(phase);
            switch (t.Shape) {
            case Wave::Sine: wave = static_cast<float>(std::sin(TwoPi * p)); break;
            case Wave::Square: wave = p < duty ? 1.f : -1.f; break;
            case Wave::Triangle: wave = static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p); break;
            case Wave::Saw: wave = static_cast<float>(2.0 * p - 1.0); break;
            case Wave::Noise: {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                const float white = static_cast<float>(noise >> 8) * (2.f / 16777216.f) - 1.f;
                low = low * smoothing + white * (1.f - smoothing);
                // The low-pass loses loudness; give some of it back.
                wave = low * (1.f + smoothing * 3.f);
                break;
            }
            }
            // Adding up the phase keeps the wave continuous while the frequency changes.
            phase += hz / sampleRate;
            double envelope = 1.0;
            if (attack > 0.0 && time < attack) envelope = time / attack;
            const double left = seconds - time;
            if (release > 0.0 && left < release) envelope = std::min(envelope, left / release);
            mix[first + i] += wave * volume * static_cast<float>(envelope);
        }
    }
    float peak = 0.f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    // Scaling the whole mix keeps the balance between tones, whereas AudioClip would cut peaks
    // above 1 flat.
    if (peak > Headroom) {
        const float k = Headroom / peak;
        for (float& s : mix) s *= k;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(mix), sampleRate);
}

} // namespace Platform
