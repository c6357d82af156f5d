#pragma once
// Audio: the sound device (SDL2_mixer) and one-shot playback of clips with a master
// volume and a mute switch. Headless runs use SDL's "dummy" driver. Without a usable
// device (none installed, none opened, not initialised) every call works and stays
// silent: an open failure is one warning line, never a crash.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/events/Event.h"

namespace Platform {

class Audio {
public:
    static constexpr int Channels = 16; // one-shots that can sound at once; the oldest gives way

    // Opens the device; true when one is open. Headless: the dummy driver.
    static bool Init(bool headless);
    static void Shutdown();
    static bool IsInitialized();
    static bool HasDevice();
    // The SDL driver in use ("" without a device).
    static std::string DriverName();

    // Plays the clip once at volumeScale (0 .. 1) times the master volume. Nothing while
    // muted. A null clip does nothing.
    static void PlayOneShot(const AudioClip* clip, float volumeScale = 1.f);
    static void PlayOneShot(const AudioClip& clip, float volumeScale = 1.f) { PlayOneShot(&clip, volumeScale); }
    static void StopAll();

    // 0 .. 1 (values outside are clamped, NaN is 0); 1 by default. Also changes the
    // sounds already playing.
    static void SetMasterVolume(float volume);
    static float MasterVolume();
    static void SetMuted(bool muted);
    static bool IsMuted();

    // Every one-shot that is played (with or without a device): the clip and the volume
    // scale it was asked with (master volume not included).
    static Event<const AudioClip&, float>& OnOneShot();

    static void ResetForTests(); // shut down, volume 1, not muted
};

} // namespace Platform
