/*
 * Reset prepares static state before a test creates its facade, and Clear removes what the test
 * may have left there; both empty the settings store, so values pass neither in nor out.
 */
#include "tests/support/MarketingTestState.h"

#include "marketing/MarketingConfigs.h"
#include "marketing/Utilities/LogLevel.h"
#include "marketing/Utilities/SDKLog.h"
#include "marketing/Utilities/TimeScaleHooks.h"
#include "platform/scene/FrameLoop.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

namespace Marketing = KaltroGames::Marketing;

void MarketingTestState::Reset() {
    Platform::Application::ResetForTests();
    Platform::Application::SetHeadless(true);
    Platform::Time::UseSimulatedClock(true);
    Platform::Time::ResetForTests();
    Platform::FrameLoop::ResetForTests();
    Platform::SettingsStore::DeleteAll();
    Marketing::Utilities::SDKLog::SetLogLevel(Marketing::Utilities::LogLevel::Error);
    Marketing::Utilities::TimeScaleHooks::Reset();
    Marketing::MarketingConfigs::Instance = nullptr;
}

// Leaves the simulated clock, headless mode and log level as they are, so a test that needs other
// values must set them itself.
void MarketingTestState::Clear() {
    Marketing::MarketingConfigs::Instance = nullptr;
    Marketing::Utilities::TimeScaleHooks::Reset();
    Platform::Time::SetTimeScale(1.f);
    Platform::SettingsStore::DeleteAll();
}
