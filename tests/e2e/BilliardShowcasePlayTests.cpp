// The billiard showcase headless, opened as --showcase opens it: the sockets hold "+5" and "x3",
// the ball starts at "$10", and the cue, pulled back from the ball and released by the pointer,
// strikes until the hole swallows the ball and the money wallet holds its value.
#include <gtest/gtest.h>

#include "GameSession.h"

#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextLabel3D.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/showcase/billiard/BilliardBall.h"
#include "playfield/showcase/billiard/BilliardCueController.h"
#include "playfield/showcase/billiard/BilliardHole.h"

using namespace Platform;

namespace {

class BilliardShowcaseTest : public testing::Test {
protected:
    void TearDown() override { _game.Stop(); }
    GameSession _game;
};

TEST_F(BilliardShowcaseTest, TheCuePulledAndReleasedHolesTheBallAndTheWalletHoldsItsValue) {
    LogCapture log;
    ASSERT_TRUE(_game.StartShowcase("billiard", "showcase_billiard_cue"));
    ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::CurrentMap() != nullptr; }, 15.0));
    GameSession::RunUntil([] { return false; }, 4.0); // past the loading screen
    auto* ball = Scene::FindComponent<BilliardBall>();
    auto* cue = Scene::FindComponent<BilliardCueController>();
    auto* hole = Scene::FindComponent<BilliardHole>();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(cue, nullptr);
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(ball->valueText->GetText(), "$10");
    int plus = 0, times = 0;
    for (BumperController* bumper : Scene::FindComponents<BumperController>()) {
        if (bumper->Object().IsTemplate()) continue;
        if (bumper->OperationString == "+5") ++plus;
        if (bumper->OperationString == "x3") ++times;
    }
    EXPECT_EQ(plus, 1);
    EXPECT_EQ(times, 1);

    const int moneyBefore = GameManager::Instance->PlayerWallet->CurrencyAmount();
    const Ref<BilliardBall> kept(ball);
    float valueAtGrab = 0.f;
    int shots = 0;
    // Each round: press beside the cue, pull it back from the ball, release, wait for the ball.
    for (; shots < 8 && kept && !hole->IsScored(); ++shots) {
        ASSERT_TRUE(GameSession::RunUntil([&] { return !kept || cue->CanInteract(); }, 30.0));
        if (!kept) break;
        const Vector3 b = kept->GetTransform().Position();
        const Vector3 c = cue->GetTransform().Position();
        const Vector3 back = Vector3(c.x - b.x, c.y - b.y, 0.f).Normalized();
        const Vector3 from = Camera::Main()->WorldToScreenPoint(c);
        const Vector3 to = Camera::Main()->WorldToScreenPoint(c + back * 2.f);
        ScriptedInput pull;
        pull.Press({from.x, from.y}).DragTo({to.x, to.y}, 12).Wait(2).Release().Wait(2);
        ASSERT_TRUE(GameSession::Play(pull));
        GameSession::RunUntil(
            [&] {
                if (kept) valueAtGrab = kept->value;
                return !kept || hole->IsScored() || cue->CanInteract();
            },
            30.0);
    }
    ASSERT_TRUE(GameSession::RunUntil([&] { return !kept; }, 5.0)) << "the ball was not holed in " << shots << " shots";
    EXPECT_GE(valueAtGrab, 10.f);
    EXPECT_EQ(GameManager::Instance->PlayerWallet->CurrencyAmount() - moneyBefore, static_cast<int>(valueAtGrab));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
