#pragma once
// MarketingScreenTest: the start the marketing tests that tap the adapters' own screens
// share: the marketing test state on an empty scene with a 1080 x 1920 screen and the
// pointer's event system (both put back afterwards), and a pointer tap at a screen point.
#include "platform/math/Vector2.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/marketing/MarketingTestSupport.h"

class MarketingScreenTest : public MarketingTest {
protected:
    void SetUp() override {
        MarketingTest::SetUp();
        Platform::Scene::Clear(true);
        Platform::Screen::ResetForTests();
        Platform::Screen::SetSize(1080, 1920);
        Platform::UiEventSystem::ResetForTests();
        Platform::UiEventSystem::EnsureInstalled();
    }
    // After a fixture's own clean-up: the event system and the screen go back.
    void TearDown() override {
        Platform::UiEventSystem::ResetForTests();
        Platform::Screen::ResetForTests();
        MarketingTest::TearDown();
    }

    // The pointer down one frame, up the next, then framesAfter more frames in all.
    static void TapAt(const Platform::Vector2& point, int framesAfter = 1) {
        Platform::UiEventSystem::SetPointer(point, true);
        RunFrames(1);
        Platform::UiEventSystem::SetPointer(point, false);
        RunFrames(framesAfter);
    }
};
