/*
 * Renders tones into sample clips, checks them by measurement, and plays them with no device, with
 * the dummy driver and with a driver that cannot open. What was played is observed through the
 * OnOneShot event, which reports the clip and its volume even when nothing can sound. Volume,
 * mute, device and subscribers are shared by the whole process, so the fixture resets them around
 * each test. A test that subscribes captures its own locals by reference and has to unsubscribe
 * before they go out of scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

// Resets before the test as well as after it, so state left by other code in the same process
// cannot leak in. Clearing the scene also disposes of the objects a test created.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::ResetForTests();
        Scene::Clear(true);
    }
    void TearDown() override {
        Audio::ResetForTests();
        Scene::Clear(true);
    }
};

// Upward zero crossings per second: the pitch of a plain wave.
float MeasuredHz(const std::vector<float>& s, size_t from, size_t to, int rate) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.f && s[i] >= 0.f) ++crossings;
    // Crossings divided by the window's length in seconds. A window of 15435 samples at 44100 is
    // 0.35 s, so one crossing more or less shifts the result by about 2.9 Hz, which the tolerances
    // have to allow for.
    return crossings * static_cast<float>(rate) / static_cast<float>(to - from);
}

TEST_F(AudioTest, ToneHasItsLengthPitchPeakAndEnvelope) {
    SoundSynth::Tone tone;
    tone.StartHz = tone.EndHz = 441.f;
    tone.Seconds = 0.5f;
    tone.Volume = 0.5f;
    tone.Attack = 0.01f;
    tone.Release = 0.1f;
    auto clip = SoundSynth::Render("tone", {tone});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), 44100);
    // 0.5 s at 44100 samples per second.
    EXPECT_EQ(clip->SampleCount(), 22050);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-6f);
    EXPECT_NEAR(clip->Peak(), 0.5f, 0.01f);
    // The window runs from 0.05 s to 0.4 s: after the 0.01 s attack and up to where the 0.1 s
    // release begins, so the wave is measured at full level.
    EXPECT_NEAR(MeasuredHz(clip->Samples(), 2205, 17640, 44100), 441.f, 5.f);
    EXPECT_FLOAT_EQ(clip->Samples().front(), 0.f) << "the attack starts from silence";
    EXPECT_LT(std::fabs(clip->Samples().back()), 0.01f) << "the release ends in silence";
}

TEST_F(AudioTest, SweepGlidesAndMixedTonesAreKeptBelowClipping) {
    SoundSynth::Tone sweep;
    sweep.StartHz = 200.f;
    sweep.EndHz = 800.f;
    sweep.Seconds = 1.f;
    sweep.Volume = 1.f;
    SoundSynth::Tone late = sweep;
    late.Start = 0.5f; // overlapping: the mix would reach 2
    auto clip = SoundSynth::Render("sweep", {sweep, late});
    EXPECT_EQ(clip->SampleCount(), 66150) << "as long as the latest tone's end (1.5 s)";
    EXPECT_LE(clip->Peak(), SoundSynth::Headroom + 1e-6f);
    // Together with the upper bound this shows the mix is brought down to just under the limit and
    // not made needlessly quiet.
    EXPECT_GT(clip->Peak(), 0.8f);
    // Two windows of 0.1 s, where one crossing is worth 10 Hz. The second ends at sample 22050,
    // exactly where the late tone starts, so both hold the first sweep alone. A straight glide
    // from 200 to 800 Hz would pass 200 to 260 Hz in the first and 440 to 500 Hz in the second.
    const float early = MeasuredHz(clip->Samples(), 0, 4410, 44100);
    const float later = MeasuredHz(clip->Samples(), 17640, 22050, 44100);
    EXPECT_LT(early, 260.f);
    EXPECT_GT(later, 330.f);

    SoundSynth::Tone bad = sweep;
    bad.Seconds = std::numeric_limits<float>::quiet_NaN();
    SoundSynth::Tone silent = sweep;
    silent.StartHz = 0.f;
    // A NaN length and a frequency of 0 are both left out. With no usable tone the result is an
    // empty clip, not a null pointer.
    auto nothing = SoundSynth::Render("bad", {bad, silent});
    EXPECT_EQ(nothing->SampleCount(), 0);
}

TEST_F(AudioTest, LibraryClipsAreShortAudibleAndTheSameEveryTime) {
    ASSERT_GE(SoundLibrary::Names().size(), 10u);
    for (const std::string& name : SoundLibrary::Names()) {
        auto clip = SoundLibrary::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.02f) << name;
        EXPECT_LT(clip->Length(), 1.5f) << name;
        EXPECT_GT(clip->Peak(), 0.15f) << name;
        EXPECT_LE(clip->Peak(), 1.f) << name;
        for (float s : clip->Samples()) ASSERT_TRUE(std::isfinite(s)) << name;
        // A second Get has to return the same object, not an equal copy.
        EXPECT_EQ(SoundLibrary::Get(name), clip) << name << ": clips are compared by identity";
    }
    // The noise is seeded: a clip made again has the same samples.
    auto again = SoundSynth::Render("x", {SoundSynth::Tone{SoundSynth::Wave::Noise, 1.f, 1.f, 0.f, 0.1f, 0.5f}});
    auto twice = SoundSynth::Render("x", {SoundSynth::Tone{SoundSynth::Wave::Noise, 1.f, 1.f, 0.f, 0.1f, 0.5f}});
    EXPECT_EQ(again->Samples(), twice->Samples());

    LogCapture capture;
    EXPECT_EQ(SoundLibrary::Get("kazoo"), nullptr);
    EXPECT_TRUE(capture.Contains("No sound named kazoo", LogLevel::Error));
}

TEST_F(AudioTest, MasterVolumeIsClampedAndMuteSilences) {
    const struct {
        // Values out of range go to the nearest end, but those that are not finite go to 0, so
        // even plus infinity gives silence and not full volume.
        float In, Out;
    } cases[] = {{0.5f, 0.5f}, {1.5f, 1.f}, {-0.2f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f},
                 {std::numeric_limits<float>::infinity(), 0.f}, {1.f, 1.f}};
    for (const auto& c : cases) {
        Audio::SetMasterVolume(c.In);
        EXPECT_FLOAT_EQ(Audio::MasterVolume(), c.Out) << c.In;
    }
    std::vector<float> played;
    Audio::OnOneShot().Subscribe(this, [&](const AudioClip&, float v) { played.push_back(v); });
    auto pop = SoundLibrary::Get("pop");
    // The last case left the master volume at 1, so it cannot lower what is recorded here. The
    // request for 2 arrives as 1, the muted play and the null clip raise no event, and 0.25 passes
    // unchanged.
    Audio::PlayOneShot(*pop, 2.f);
    Audio::SetMuted(true);
    Audio::PlayOneShot(*pop, 1.f);
    Audio::SetMuted(false);
    Audio::PlayOneShot(*pop, 0.25f);
    Audio::PlayOneShot(nullptr);
    EXPECT_EQ(played, (std::vector<float>{1.f, 0.25f}));
    Audio::OnOneShot().Unsubscribe(this);
}

TEST_F(AudioTest, PlayingWithoutADeviceIsSilentAndSafe) {
    // Not initialised at all.
    EXPECT_FALSE(Audio::HasDevice());
    for (const std::string& name : SoundLibrary::Names()) Audio::PlayOneShot(SoundLibrary::Get(name).get(), 1.f);
    Audio::SetMasterVolume(0.3f);
    Audio::StopAll();

    // Headless: the dummy driver (or, where SDL has none, no device and a warning).
    LogCapture capture;
    const bool open = Audio::Init(true);
    EXPECT_TRUE(Audio::IsInitialized());
    // Init returns whether a device opened, while IsInitialized is true either way. Both outcomes
    // are accepted, as SDL may be built without the dummy driver.
    EXPECT_EQ(open, Audio::HasDevice());
    if (open) {
        EXPECT_EQ(Audio::DriverName(), "dummy");
    } else {
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    // Three times as many plays as there are channels, so the calls go on after all the channels
    // could be taken.
    for (int i = 0; i < 3 * Audio::Channels; ++i) Audio::PlayOneShot(*SoundLibrary::Get("click"), 0.5f);
    Audio::SetMasterVolume(0.8f);
    Audio::SetMuted(true);
    // Muting and playing have to stay harmless after the shutdown, since callers do not ask for a
    // device first.
    Audio::Shutdown();
    Audio::SetMuted(false);
    Audio::PlayOneShot(*SoundLibrary::Get("coin"));

    // A clip played on one device and then another, and dropped while it sounds.
    Audio::Init(true);
    {
        auto own = SoundSynth::Render("own", {SoundSynth::Tone{}});
        // own is the only pointer this test holds to the clip, and it goes at the closing brace,
        // possibly before the sound has ended.
        Audio::PlayOneShot(*own);
    }
    Audio::PlayOneShot(*SoundLibrary::Get("coin"));
    Audio::Shutdown();
}

TEST_F(AudioTest, DeviceThatCannotOpenIsOneWarningAndSilence) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture capture;
    // Not headless, so SDL takes its driver from the variable set above. The failed open returns
    // false but still counts as initialised.
    EXPECT_FALSE(Audio::Init(false));
    EXPECT_TRUE(Audio::IsInitialized());
    EXPECT_FALSE(Audio::HasDevice());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("plays silently", LogLevel::Warning));
    int played = 0;
    Audio::OnOneShot().Subscribe(this, [&](const AudioClip&, float) { ++played; });
    Audio::PlayOneShot(*SoundLibrary::Get("win"));
    EXPECT_EQ(played, 1) << "game code still sees its sounds played";
    Audio::OnOneShot().Unsubscribe(this);
    Audio::Shutdown();
    // Puts the environment back, or later tests in this process would inherit the bad driver. The
    // checks above are EXPECTs, so this is reached even when one fails.
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, SourcePlaysAtItsVolumeOnlyWhileEnabled) {
    SceneObject* o = SceneObject::Create("speaker");
    auto* source = o->AddComponent<AudioSource>();
    std::vector<float> played;
    Audio::OnOneShot().Subscribe(this, [&](const AudioClip&, float v) { played.push_back(v); });
    auto merge = SoundLibrary::Get("merge");
    source->SetVolume(0.5f);
    source->PlayOneShot(*merge);
    // The call's volume multiplies the source's own: 0.5 * 0.5 = 0.25.
    source->PlayOneShot(*merge, 0.5f);
    // From here a disabled component, Mute and an inactive object are tried in turn. The first two
    // are undone before the next step, so a single cause blocks each play.
    source->SetEnabled(false);
    source->PlayOneShot(*merge);
    source->SetEnabled(true);
    source->Mute = true;
    source->PlayOneShot(*merge);
    source->Mute = false;
    o->SetActive(false);
    source->PlayOneShot(*merge);
    source->SetVolume(7.f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.f);
    // Only the first two plays got through.
    EXPECT_EQ(played, (std::vector<float>{0.5f, 0.25f}));
    Audio::OnOneShot().Unsubscribe(this);
}

} // namespace
