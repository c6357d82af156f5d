// The billiard showcase in the game's window: the green table, the white ball with its label,
// the cue and the hole on screen, the two socket bumpers between them.
#include <gtest/gtest.h>

#include "GameSession.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "playfield/showcase/billiard/BilliardBall.h"
#include "playfield/showcase/billiard/BilliardCueController.h"
#include "playfield/showcase/billiard/BilliardHole.h"
#include "tests/e2e/ShowcaseScreenshotTest.h"

using namespace Platform;

namespace {

class BilliardScreenshot : public ShowcaseScreenshotTest {};

TEST_F(BilliardScreenshot, TheBallCueAndHoleStandOnTheTable) {
    LogCapture log;
    OpenShowcase("billiard");
    auto* ball = Scene::FindComponent<BilliardBall>();
    auto* cue = Scene::FindComponent<BilliardCueController>();
    auto* hole = Scene::FindComponent<BilliardHole>();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(cue, nullptr);
    ASSERT_NE(hole, nullptr);
    const ScreenshotImage image = Capture("billiard_showcase.png", "billiard showcase");
    // The white ball, the wooden cue below it, the hole's gold rim; the felt around them.
    EXPECT_GT(Count(image, Around(ball->GetTransform().Position(), 12), Color(0.97f, 0.96f, 0.9f), 70), 20);
    EXPECT_GT(Count(image, Around(cue->GetTransform().Position() + Vector3(0.f, -3.f, 0.f), 14),
                    Color(0.78f, 0.58f, 0.32f), 70),
              10);
    EXPECT_GT(Count(image, Around(hole->GetTransform().Position(), 22), Color(0.04f, 0.05f, 0.05f), 40), 40);
    EXPECT_GT(Count(image, Around({-6.f, 30.f, 0.f}, 20), Color(0.1f, 0.42f, 0.24f), 60), 200);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
