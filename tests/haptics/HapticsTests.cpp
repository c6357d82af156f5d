/*
 * Checks what Haptics::Play does with and without a player set. Without one, a played preset
 * leaves one Info line in the log, so a LogCapture shows what was played; with one, the preset
 * goes to the player and the log stays empty. The enabled switch holds back both routes, and a
 * value outside the presets gives an Error line. Switch and player are static state shared by the
 * tests, so the fixture calls the reset before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;

namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::ResetForTests(); }
    void TearDown() override { Haptics::ResetForTests(); }
};

TEST_F(HapticsTest, EveryPresetLogsItsName) {
    const std::vector<std::pair<HapticPreset, std::string>> cases = {
        {HapticPreset::Selection, "Haptic: Selection"},       {HapticPreset::Success, "Haptic: Success"},
        {HapticPreset::Warning, "Haptic: Warning"},           {HapticPreset::Failure, "Haptic: Failure"},
        {HapticPreset::LightImpact, "Haptic: LightImpact"},   {HapticPreset::MediumImpact, "Haptic: MediumImpact"},
        {HapticPreset::HeavyImpact, "Haptic: HeavyImpact"},   {HapticPreset::RigidImpact, "Haptic: RigidImpact"},
        {HapticPreset::SoftImpact, "Haptic: SoftImpact"},
    };
    for (const auto& [preset, line] : cases) {
        // A new capture for each preset, so the count of one covers that preset's call alone.
        LogCapture capture;
        Haptics::Play(preset);
        ASSERT_EQ(capture.Records().size(), 1u) << line;
        EXPECT_EQ(capture.Records()[0].Level, LogLevel::Info);
        EXPECT_EQ(capture.Records()[0].Message, line);
    }
}

// The playfield plays a haptic on every hit of a brick or an obstacle: once a preset's line has
// been written, playing it again builds no text (and with no sink, the log keeps none).
TEST_F(HapticsTest, PlayingAPresetAgainAllocatesNothing) {
    Log::SetConsoleLevel(LogLevel::Error);
    for (HapticPreset preset : {HapticPreset::SoftImpact, HapticPreset::HeavyImpact, HapticPreset::MediumImpact}) {
        // The first call stays out of the count, as it may build the line that later calls reuse.
        Haptics::Play(preset);
        AllocationCounter::Start();
        for (int i = 0; i < 50; ++i) Haptics::Play(preset);
        EXPECT_EQ(AllocationCounter::Stop(), 0) << Haptics::PresetName(preset);
    }
    // The console level belongs to Log, which the fixture does not reset, so it is put back here.
    Log::SetConsoleLevel(LogLevel::Info);
}

TEST_F(HapticsTest, SwitchOffPlaysNothingUntilSwitchedBackOn) {
    EXPECT_TRUE(Haptics::IsEnabled());
    LogCapture capture;
    Haptics::SetEnabled(false);
    Haptics::Play(HapticPreset::HeavyImpact);
    Haptics::Play(HapticPreset::Success);
    EXPECT_TRUE(capture.Records().empty());

    Haptics::SetEnabled(true);
    Haptics::Play(HapticPreset::Success);
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].Message, "Haptic: Success");
}

TEST_F(HapticsTest, PlayerReplacesTheLogLineAndObeysTheSwitch) {
    std::vector<HapticPreset> played;
    // The player holds a reference to the local list, so it must not be called after this body
    // ends.
    Haptics::SetPlayer([&](HapticPreset p) { played.push_back(p); });
    LogCapture capture;
    Haptics::Play(HapticPreset::RigidImpact);
    Haptics::SetEnabled(false);
    Haptics::Play(HapticPreset::Warning);
    EXPECT_EQ(played, std::vector<HapticPreset>{HapticPreset::RigidImpact});
    EXPECT_TRUE(capture.Records().empty());
}

TEST_F(HapticsTest, ValueOutsideThePresetsIsAnErrorNotAVibration) {
    LogCapture capture;
    Haptics::Play(static_cast<HapticPreset>(42));
    EXPECT_TRUE(capture.Contains("Unknown haptic preset 42", LogLevel::Error));
    EXPECT_FALSE(capture.Contains("Haptic:"));
    EXPECT_EQ(Haptics::PresetName(static_cast<HapticPreset>(-1)), "Unknown");
}

} // namespace
