// The blade showcase in the game's 540 x 960 window: the spinning blade stands clear in the
// playfield and, once cut balls' particles have landed, green banknote stacks stand on the pixel
// grinder. The picture is written for a look. Needs a display: run under
// xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "playfield/showcase/blade/BladeController.h"
#include "playfield/showcase/blade/PixelDemolishGrinder.h"
#include "tests/e2e/GameSession.h"
#include "tests/e2e/ShowcaseScreenshotTest.h"

namespace {

// The picture's box around a world point, half a size each way (world units).
ScreenshotTest::Box BoxAround(const Platform::Vector3& centre, float halfWidth, float halfHeight) {
    const Platform::Camera* camera = Platform::Camera::Main();
    const Platform::Vector3 a = camera->WorldToScreenPoint(centre - Platform::Vector3(halfWidth, halfHeight, 0.f));
    const Platform::Vector3 b = camera->WorldToScreenPoint(centre + Platform::Vector3(halfWidth, halfHeight, 0.f));
    auto clampX = [](float x) { return std::clamp(static_cast<int>(x), 0, ScreenshotWindow::Width); };
    auto clampY = [](float y) { return std::clamp(ScreenshotWindow::Height - static_cast<int>(y), 0, ScreenshotWindow::Height); };
    return {clampX(std::min(a.x, b.x)), clampY(std::max(a.y, b.y)), clampX(std::max(a.x, b.x)), clampY(std::min(a.y, b.y))};
}

class BladeShowcaseScreenshot : public ShowcaseScreenshotTest {};

TEST_F(BladeShowcaseScreenshot, TheBladeAndTheStacksOnThePixelGrinderAreInSight) {
    Platform::LogCapture log;
    _session.SetWindowed(true);
    ASSERT_TRUE(_session.StartShowcase("blade", "blade_screenshot"));
    // When the first particles reach the grinder depends on the run's random draws: about 20 or
    // about 45 seconds of game time in the runs seen, so the wait allows twice the later one.
    ASSERT_TRUE(GameSession::RunUntil(
        [] {
            auto* grinder = Platform::Scene::FindComponent<PixelDemolishGrinder>();
            return grinder != nullptr && grinder->ParticleDropsStarted() >= 3;
        },
        90.0))
        << "no particle landed on the pixel grinder";
    GameSession::RunUntil([] { return false; }, 1.5); // the stacks have fallen into place
    auto* blade = Platform::Scene::FindComponent<BladeController>();
    auto* grinder = Platform::Scene::FindComponent<PixelDemolishGrinder>();
    ASSERT_NE(blade, nullptr);
    ASSERT_NE(grinder, nullptr);
    const ScreenshotImage image = Capture("blade_showcase.png", "blade showcase");
    // The blade's steel around its hub (it turns: a disc of its half length).
    const Box bladeBox = BoxAround(blade->GetTransform().Position(), 8.f, 8.f);
    EXPECT_GT(Count(image, bladeBox, Platform::Color(0.7f, 0.72f, 0.78f), 50), 300) << "the blade is drawn";
    // Banknote green just above the grinder.
    const Box stacksBox = BoxAround(grinder->GetTransform().Position() + Platform::Vector3(0.f, 2.f, 0.f), 13.f, 2.5f);
    EXPECT_GT(Count(image, stacksBox, Platform::Color(0.3f, 0.7f, 0.34f), 60), 40) << "banknote stacks stand there";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

} // namespace
