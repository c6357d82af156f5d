/*
 * Each test is wrapped in the same process-wide resets on both sides, so nothing it sets in static
 * state reaches the next one.
 */
#include "tests/support/GameManagerFixture.h"

#include "core/game/TimeScaleHolds.h"
#include "marketing/Utilities/TimeScaleHooks.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "tests/support/CleanTestState.h"

void GameManagerFixture::SetUp() {
    CleanTestState::Reset();
    TimeScaleHolds::ResetForTests();
    GameConfigs::Instance = nullptr;
    marketingAsset.MarketingManagerLogLevel = 4;
    marketing = std::make_unique<KaltroGames::Marketing::MarketingManager>(marketingAsset, false);
}

void GameManagerFixture::TearDown() {
    Platform::Scene::Clear(true);
    // The facade is dropped only after the scene is cleared, so it is still alive while the
    // scene's objects go.
    marketing.reset();
    KaltroGames::Marketing::Utilities::TimeScaleHooks::Reset();
    TimeScaleHolds::ResetForTests();
    Platform::Time::SetTimeScale(1.f);
    GameConfigs::Instance = nullptr;
    Platform::SettingsStore::DeleteAll();
    Platform::Time::UseSimulatedClock(false);
}
