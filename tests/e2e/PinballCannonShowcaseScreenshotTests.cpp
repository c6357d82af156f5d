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
#include "tests/e2e/ShowcaseScreenshotTest.h"

using namespace Platform;

namespace {

// Both tests open a showcase by name, find their objects by component type, and turn world
// positions into boxes of the captured picture, where pixels near an expected colour are counted.
// The log capture exists before the showcase opens, so errors raised while it loads count towards
// the final check too.
class PinballCannonScreenshot : public ShowcaseScreenshotTest {};

TEST_F(PinballCannonScreenshot, TheFlippersStandAtTheFootOfTheFunnel) {
    LogCapture log;
    OpenShowcase("pinball");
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
    OpenShowcase("cannon");
    auto* bank = Scene::FindComponent<QuillorPiggyBank>();
    ASSERT_NE(bank, nullptr);
    const Vector3 target = bank->GetTransform().Position();
    // The aim climbs one unit per shot, from the bank's own height to 14 above it, so at most 15
    // shots are fired. The count is read again before each shot, and the first swallowed ball ends
    // the loop.
    for (float lift = 0.f; lift <= 14.f && bank->SwallowedCount() < 1; lift += 1.f) {
        const Vector3 screen = Camera::Main()->WorldToScreenPoint({target.x, target.y + lift, target.z});
        ScriptedInput fire;
        fire.MoveTo({screen.x, screen.y}).Wait(2).Tap({screen.x, screen.y}).Wait(80);
        ASSERT_TRUE(GameSession::Play(fire));
    }
    EXPECT_GE(bank->SwallowedCount(), 1);
    // The condition never holds, so this simply runs the game for one second before the picture is
    // taken.
    GameSession::RunUntil([] { return false; }, 1.0);
    const ScreenshotImage image = Capture("cannon_showcase.png", "cannon showcase");
    EXPECT_GT(Count(image, Around(target, 30), Color(0.98f, 0.55f, 0.7f), 60), 60);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
