/*
 * Owns the one process-wide sound device and turns in-memory clips into sounds on its mixer
 * channels. Playing a clip converts it once to the device's format, keeps that copy on the clip
 * and starts it on a free or reclaimed channel. Settings, device flags and each channel's
 * requested volume sit in one shared state, from which a change of master volume or mute is worked
 * out anew for sounds already running. Shutdown undoes Init and lets it try again.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace Platform {
namespace {

constexpr int DeviceRate = 44100;
constexpr int DeviceChannels = 2;

// The device's copy of a clip: 16-bit stereo at the device rate, and its chunk.
struct Voice {
    // The chunk plays straight from this buffer without copying it, so the buffer must not be
    // resized or freed while the chunk exists.
    std::vector<int16_t> Pcm;
    Mix_Chunk* Chunk = nullptr;
    uint64_t Generation = 0;
    Voice() = default;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    ~Voice() {
        if (Chunk) Mix_FreeChunk(Chunk); // halts any channel still playing it
    }
};

struct AudioState {
    bool Initialized = false;
    bool Device = false;
    bool SdlAudio = false;
    uint64_t Generation = 0; // grows with every device opened: older voices are rebuilt
    float Master = 1.f;
    bool Muted = false;
    // The scale each channel's latest one-shot asked for, without master or mute, so the mixer
    // volume can be recomputed later.
    std::array<float, Audio::Channels> ChannelScale{};
};

AudioState& S() {
    static AudioState state;
    return state;
}

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

// With scale 0.5 and master 0.5 the mixer gets 0.25 x 128 = 32.
int MixVolume(float scale) {
    const AudioState& s = S();
    const float v = s.Muted ? 0.f : Clamp01(scale) * s.Master;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

std::shared_ptr<Voice> MakeVoice(const AudioClip& clip) {
    auto voice = std::make_shared<Voice>();
    const std::vector<float>& in = clip.Samples();
    const double step = static_cast<double>(clip.SampleRate()) / DeviceRate;
    // Stops at the last input sample. At 22050 Hz the step is 0.5, so 3 samples give floor(2 /
    // 0.5) + 1 = 5 frames, read at 0, 0.5, 1, 1.5 and 2. The empty check keeps size() - 1 from
    // wrapping.
    const size_t frames = in.empty() ? 0 : static_cast<size_t>(std::floor((in.size() - 1) / step)) + 1;
    voice->Pcm.resize(frames * DeviceChannels);
    for (size_t i = 0; i < frames; ++i) {
        const double at = i * step;
        const size_t j = static_cast<size_t>(at);
        const double f = at - static_cast<double>(j);
        const float a = in[j], b = j + 1 < in.size() ? in[j + 1] : in[j];
        const float v = std::clamp(static_cast<float>(a + (b - a) * f), -1.f, 1.f);
        const auto s16 = static_cast<int16_t>(std::lround(v * 32767.f));
        voice->Pcm[i * 2] = s16;
        voice->Pcm[i * 2 + 1] = s16;
    }
    if (voice->Pcm.empty()) return voice;
    voice->Chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(voice->Pcm.data()),
                                     static_cast<Uint32>(voice->Pcm.size() * sizeof(int16_t)));
    voice->Generation = S().Generation;
    return voice;
}

// ALSA prints its own lines to stderr for every device it fails to open; the game reports a
// missing device once, in its own log.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// SDL's audio with the given driver hint (null: SDL's own choice) and the mixer's device on it.
bool OpenDevice(const char* driver, std::string& why) {
    if (driver != nullptr) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
        SDL_setenv("SDL_AUDIODRIVER", driver, 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Allowing no format changes makes SDL convert for the hardware if needed, so the mixer keeps
    // the exact format MakeVoice writes.
    if (Mix_OpenAudioDevice(DeviceRate, AUDIO_S16SYS, DeviceChannels, 1024, nullptr, 0) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

bool Audio::Init(bool headless) {
    AudioState& s = S();
    if (s.Initialized) return s.Device;
    // Set before the attempt, so a failed open is not retried or logged again until Shutdown
    // clears it.
    s.Initialized = true;
    snd_lib_error_set_handler(&QuietAlsa);
    std::string why;
    // Headless runs never want a real device.
    if (!OpenDevice(headless ? "dummy" : nullptr, why)) {
        Log::Warning("Audio: no sound device (" + why + "); the game plays silently");
        return false;
    }
    s.SdlAudio = true;
    Mix_AllocateChannels(Channels);
    ++s.Generation;
    s.Device = true;
    Log::Info("Audio: " + DriverName() + " device open");
    return true;
}

void Audio::Shutdown() {
    AudioState& s = S();
    if (s.Device) {
        // The mixer runs on SDL's audio, so it closes before the subsystem quits.
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        s.Device = false;
    }
    if (s.SdlAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.SdlAudio = false;
    }
    s.Initialized = false;
}

bool Audio::IsInitialized() { return S().Initialized; }
bool Audio::HasDevice() { return S().Device; }

std::string Audio::DriverName() {
    if (!S().Device) return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void Audio::PlayOneShot(const AudioClip* clip, float volumeScale) {
    AudioState& s = S();
    if (clip == nullptr || s.Muted) return;
    volumeScale = Clamp01(volumeScale);
    // Raised before the device check, so listeners hear of one-shots on silent machines too, but
    // after the mute check.
    OnOneShot().Raise(*clip, volumeScale);
    if (!s.Device || clip->SampleCount() == 0) return;

    auto voice = std::static_pointer_cast<Voice>(clip->_voice);
    if (!voice || voice->Generation != s.Generation) {
        clip->_voice.reset(); // an old device's copy goes first
        voice = MakeVoice(*clip);
        clip->_voice = voice;
    }
    if (!voice->Chunk) return;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        // All channels are busy: the one playing longest is halted and reused.
        channel = Mix_GroupOldest(-1);
        if (channel < 0) channel = 0;
        Mix_HaltChannel(channel);
    }
    if (channel >= Channels) return;
    s.ChannelScale[static_cast<size_t>(channel)] = volumeScale;
    // Set before playing, or the sound would start at the volume left by the channel's previous
    // one.
    Mix_Volume(channel, MixVolume(volumeScale));
    if (Mix_PlayChannel(channel, voice->Chunk, 0) < 0) Log::Warning(std::string("Audio: cannot play ") + clip->Name() + ": " + Mix_GetError());
}

void Audio::StopAll() {
    if (S().Device) Mix_HaltChannel(-1);
}

namespace {
// A muted sound keeps running at volume 0 and, thanks to the stored scales, returns at its own
// level on unmuting.
void ApplyVolumes() {
    if (!S().Device) return;
    for (int c = 0; c < Audio::Channels; ++c) Mix_Volume(c, MixVolume(S().ChannelScale[static_cast<size_t>(c)]));
}
} // namespace

void Audio::SetMasterVolume(float volume) {
    S().Master = Clamp01(volume);
    ApplyVolumes();
}

float Audio::MasterVolume() { return S().Master; }

void Audio::SetMuted(bool muted) {
    S().Muted = muted;
    ApplyVolumes();
}

bool Audio::IsMuted() { return S().Muted; }

Event<const AudioClip&, float>& Audio::OnOneShot() {
    static Event<const AudioClip&, float> e;
    return e;
}

void Audio::ResetForTests() {
    // Closing first lets the fields be set directly without ApplyVolumes. Generation is kept, so
    // voices from earlier devices still count as stale.
    Shutdown();
    S().Master = 1.f;
    S().Muted = false;
    S().ChannelScale.fill(0.f);
}

} // namespace Platform
