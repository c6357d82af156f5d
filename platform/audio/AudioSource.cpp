/*
 * Gates one-shots by the component's state and scales them: a source at volume 0.5 asked for 0.8
 * hands Audio 0.4.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void AudioSource::SetVolume(float volume) { _volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f; }

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) const {
    if (clip == nullptr || Mute || !Enabled() || IsDestroyed() || !Object().ActiveInHierarchy()) return;
    // NaN would pass through std::clamp unchanged.
    if (!std::isfinite(volumeScale)) volumeScale = 0.f;
    Audio::PlayOneShot(clip, std::clamp(volumeScale, 0.f, 1.f) * _volume);
}

} // namespace Platform
