/*
 * Drives the marketing tests through simulated time: set-up resets the global state, the helpers
 * advance the frame loop, and tear-down undoes it all. A test usually adjusts the open
 * configuration and passes it to the facade starter.
 */
#include "tests/marketing/MarketingTestSupport.h"

#include "platform/scene/FrameLoop.h"
#include "platform/time/Time.h"
#include "tests/support/MarketingTestState.h"

#include <unistd.h>

#include <atomic>

using namespace KaltroGames::Marketing;

void MarketingTest::SetUp() {
    MarketingTestState::Reset();
}

void MarketingTest::TearDown() {
    // The facade must go while the global state it was started on is still there.
    _facade.reset();
    MarketingTestState::Clear();
    if (!_tempFolder.empty()) {
        // With an error code, a failed removal does not throw out of tear-down.
        std::error_code error;
        std::filesystem::remove_all(_tempFolder, error);
    }
}

void MarketingTest::RunFrames(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) Platform::FrameLoop::RunFrame(seconds);
}

void MarketingTest::RunSeconds(double seconds) {
    // The small margin absorbs rounding in the summed 0.1 s steps, so 3.0 s takes 30 frames and
    // not 31.
    const double end = Platform::Time::RealtimeSinceStartup() + seconds - 1e-6;
    while (Platform::Time::RealtimeSinceStartup() < end) Platform::FrameLoop::RunFrame(0.1);
}

MarketingConfigs MarketingTest::OpenConfigs() {
    MarketingConfigs configs;
    configs.UseDummyPlatforms = true;
    configs.InterstitialLifetimeSafeDuration = 0.f;
    configs.InterstitialSessionSafeDuration = 0.f;
    configs.InterstitialSelfCooldown = 0.f;
    configs.InterstitialRewardedCooldown = 0.f;
    configs.InterstitialUnsuspendSessionSafeDuration = 0.f;
    configs.InterstitialPreludeDuration = 0.f;
    return configs;
}

std::unique_ptr<MarketingManager> MarketingTest::StartFacade(const MarketingConfigs& configs) {
    // The manager is built on the fixture's copy, so the argument may be a temporary.
    _configs = configs;
    auto facade = std::make_unique<MarketingManager>(_configs);
    MarketingManager::Initialize();
    return facade;
}

std::filesystem::path MarketingTest::TempFolder() {
    if (_tempFolder.empty()) {
        // The process id separates parallel test programs, the counter the tests within one.
        static std::atomic<int> counter{0};
        _tempFolder = std::filesystem::temp_directory_path() /
                      ("marketing-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_tempFolder);
    }
    return _tempFolder;
}
