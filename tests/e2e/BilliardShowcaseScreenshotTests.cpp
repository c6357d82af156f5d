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
#include "tests/support/ScreenshotTest.h"

using namespace Platform;

namespace {

class BilliardScreenshot : public ScreenshotTest {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    void TearDown() override { _session.Stop(); }
    static Box Around(const Vector3& world, int half) {
        const Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x);
        const int y = ScreenshotWindow::Height - static_cast<int>(s.y);
        return {x - half, y - half, x + half, y + half};
    }
    GameSession _session;
};

TEST_F(BilliardScreenshot, TheBallCueAndHoleStandOnTheTable) {
    LogCapture log;
    _session.SetWindowed(true);
    ASSERT_TRUE(_session.StartShowcase("billiard", "shot_billiard"));
    ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::CurrentMap() != nullptr; }, 15.0));
    GameSession::RunUntil([] { return false; }, 4.0); // past the loading screen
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
