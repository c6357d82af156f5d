/*
 * Both functions reset process-wide platform state and keep nothing themselves, so a test calls
 * one before it creates objects of its own.
 */
#include "tests/support/CleanTestState.h"

#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

void CleanTestState::Reset() {
    Platform::Scene::Clear(true);
    Platform::Time::UseSimulatedClock(true);
    Platform::Time::ResetForTests();
    Platform::FrameLoop::ResetForTests();
    Platform::Application::ResetForTests();
    Platform::SettingsStore::DeleteAll();
}

// Unlike Reset, this leaves the application state and the settings store as they are. Each Install
// follows its own reset and the frame loop's, so no reset here can undo it.
void CleanTestState::ResetPlayfield() {
    Platform::Scene::Clear(true);
    Platform::Time::ResetForTests();
    Platform::Time::UseSimulatedClock(true);
    Platform::Time::SetFixedDelta(1.f / 60.f);
    Platform::FrameLoop::ResetForTests();
    Platform::Layers::ResetForTests();
    Platform::Input::ResetForTests();
    Platform::Physics::ResetForTests();
    Platform::Physics::Install();
    Platform::Tweens::ResetForTests();
    Platform::Tweens::Install();
}
