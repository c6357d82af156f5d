/*
 * Cleans a sound's samples once, on construction, so the device copy and the peak measure can rely
 * on finite values.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace Platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _sampleRate(sampleRate >= 1 ? sampleRate : 44100) {
    for (float& s : _samples) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
}

// The constructor keeps the rate at 1 or more, so this never divides by zero.
float AudioClip::Length() const { return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate); }

float AudioClip::Peak() const {
    float peak = 0.f;
    for (float s : _samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace Platform
