// The rope showcase in the game's window: the two drawn ropes in their pink and blue, and the
// hanging physics rope in its hemp colour, clearly on the playfield.
#include <gtest/gtest.h>

#include "GameSession.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/rope/Rope.h"
#include "platform/scene/Scene.h"
#include "playfield/showcase/rope/KnotfallRopeController.h"
#include "tests/e2e/ShowcaseScreenshotTest.h"

using namespace Platform;

namespace {

class RopeScreenshot : public ShowcaseScreenshotTest {};

TEST_F(RopeScreenshot, DrawnAndPhysicsRopesStandOnThePlayfield) {
    LogCapture log;
    OpenShowcase("rope");
    const ScreenshotImage image = Capture("rope_showcase.png", "rope showcase");

    for (KnotfallRopeController* rope : Scene::FindComponents<KnotfallRopeController>()) {
        ASSERT_NE(rope->lineRenderer.Get(), nullptr);
        const Color colour = rope->lineRenderer->StartColor();
        // Sampled a quarter of the way along (clear of the middle, where a struck rope bulges).
        const Box box = Around(rope->GetPositionOnRopeBasedOnFactor(0.25f), 12);
        EXPECT_GT(Count(image, box, colour, 60), 10) << rope->Object().Name();
    }
    Rope* hanging = nullptr;
    for (Rope* rope : Scene::FindComponents<Rope>())
        if (rope->Object().Name() == "PhysicsRopeHanging") hanging = rope;
    ASSERT_NE(hanging, nullptr);
    const Box box = Around(hanging->ParticlePosition(6), 12);
    EXPECT_GT(Count(image, box, hanging->LineColor, 60), 10);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
