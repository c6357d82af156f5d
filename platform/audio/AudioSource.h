#pragma once
// AudioSource: a component that plays one-shot clips through Audio at its own volume.
// A disabled source (or one on an inactive object) plays nothing: that is how the
// game's sound switch silences it.
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace Platform {

class AudioSource : public Component {
public:
    PLATFORM_CLONEABLE(AudioSource)

    // 0 .. 1 (clamped; NaN is 0).
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute = false;

    // The clip at volumeScale x Volume(); nothing for a null clip.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.f) const;
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.f) const { PlayOneShot(&clip, volumeScale); }

private:
    float _volume = 1.f;
};

} // namespace Platform
