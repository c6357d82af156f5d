/*
 * Puts the global scene, clock, frame loop, screen and event system into a known state for an
 * interface test. Begin must come before canvases are made or frames run, as it clears the scene.
 * End leaves the clock and the frame loop as they are, so the next test relies on its own Begin.
 */
#include "tests/support/UiTestSetup.h"

#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"

using namespace Platform;

void UiTestSetup::Begin() {
    Scene::Clear(true);
    Time::ResetForTests();
    Time::UseSimulatedClock(true);
    FrameLoop::ResetForTests();
    Screen::ResetForTests();
    Screen::SetSize(ScreenWidth, ScreenHeight);
    UiEventSystem::ResetForTests();
}

void UiTestSetup::End() {
    Scene::Clear(true);
    UiEventSystem::ResetForTests();
    Screen::ResetForTests();
}

Canvas* UiTestSetup::MakeCanvas(const char* name, int sortOrder) {
    SceneObject* o = SceneObject::Create(name);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->SortOrder = sortOrder;
    canvas->ReferenceResolution = {static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight)};
    return canvas;
}

void UiTestSetup::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(seconds);
}

// Uses EXPECT, not ASSERT, so one wrong rectangle reports each number that differs.
void UiTestSetup::ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}
