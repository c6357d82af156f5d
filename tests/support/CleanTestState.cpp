#include "tests/support/CleanTestState.h"

#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

void CleanTestState::Reset() {
    Platform::Scene::Clear(true);
    Platform::Time::UseSimulatedClock(true);
    Platform::Time::ResetForTests();
    Platform::FrameLoop::ResetForTests();
    Platform::Application::ResetForTests();
    Platform::SettingsStore::DeleteAll();
}
