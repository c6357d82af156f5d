// The pinball and cannon showcases in the game's window: the flippers' red blades stand at the
// foot of the funnel, the cannon's barrel and the pink piggy bank on the playfield, and the
// fired balls reach the bank.
#include <gtest/gtest.h>

#include "GameSession.h"

#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "playfield/showcase/cannon/QuillorPiggyBank.h"
#include "playfield/showcase/pinball/PinballManager.h"
#include "tests/support/ScreenshotTest.h"

using namespace Platform;

namespace {

class PinballCannonScreenshot : public ScreenshotTest {
protected:
    void SetUp() override {
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    void TearDown() override { _session.Stop(); }

    void Open(const char* showcase, const char* name) {
        _session.SetWindowed(true);
        ASSERT_TRUE(_session.StartShowcase(showcase, name));
        ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::CurrentMap() != nullptr; }, 15.0));
        GameSession::RunUntil([] { return false; }, 4.0); // past the loading screen
    }
    // A box of the picture around a world point, half pixels wide.
    static Box Around(const Vector3& world, int half) {
        const Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x);
        const int y = ScreenshotWindow::Height - static_cast<int>(s.y);
        return {x - half, y - half, x + half, y + half};
    }

    GameSession _session;
};

TEST_F(PinballCannonScreenshot, TheFlippersStandAtTheFootOfTheFunnel) {
    LogCapture log;
    Open("pinball", "shot_pinball");
    auto* flippers = Scene::FindComponent<PinballManager>();
    ASSERT_NE(flippers, nullptr);
    const ScreenshotImage image = Capture("pinball_showcase.png", "pinball showcase");
    const Color blade(0.98f, 0.35f, 0.45f);
    for (SceneObject* pivot : {flippers->leftControllerPivot.Get(), flippers->rightControllerPivot.Get()}) {
        ASSERT_NE(pivot, nullptr);
        const Box box = Around(pivot->GetTransform().Position(), 40);
        EXPECT_GT(Count(image, box, blade, 60), 40) << pivot->Name();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PinballCannonScreenshot, TheCannonFiresIntoThePinkPiggyBank) {
    LogCapture log;
    Open("cannon", "shot_cannon");
    auto* bank = Scene::FindComponent<QuillorPiggyBank>();
    ASSERT_NE(bank, nullptr);
    const Vector3 target = bank->GetTransform().Position();
    for (float lift = 0.f; lift <= 14.f && bank->SwallowedCount() < 1; lift += 1.f) {
        const Vector3 screen = Camera::Main()->WorldToScreenPoint({target.x, target.y + lift, target.z});
        ScriptedInput fire;
        fire.MoveTo({screen.x, screen.y}).Wait(2).Tap({screen.x, screen.y}).Wait(80);
        ASSERT_TRUE(GameSession::Play(fire));
    }
    EXPECT_GE(bank->SwallowedCount(), 1);
    GameSession::RunUntil([] { return false; }, 1.0);
    const ScreenshotImage image = Capture("cannon_showcase.png", "cannon showcase");
    EXPECT_GT(Count(image, Around(target, 30), Color(0.98f, 0.55f, 0.7f), 60), 60);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
