// The pinball and cannon showcases headless, opened as --showcase opens them: the Left and Right
// keys swing the flippers (turned while held, back at rest after) and the flippers push the
// spouts' balls; the cannon, fired by pointer presses aimed above the piggy bank, puts balls into
// the bank, which swallows them and grows, with no money paid.
#include <gtest/gtest.h>

#include "GameSession.h"

#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/showcase/cannon/NumboCannonball.h"
#include "playfield/showcase/cannon/QuillorPiggyBank.h"
#include "playfield/showcase/pinball/PinballController.h"
#include "playfield/showcase/pinball/PinballManager.h"

using namespace Platform;

namespace {

class PinballCannonShowcaseTest : public testing::Test {
protected:
    void TearDown() override { _game.Stop(); }
    GameSession _game;
};

TEST_F(PinballCannonShowcaseTest, KeysSwingTheFlippersAndTheFlippersPushTheSpoutsBalls) {
    LogCapture log;
    ASSERT_TRUE(_game.StartShowcase("pinball", "showcase_pinball_keys"));
    ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::CurrentMap() != nullptr; }, 15.0));
    auto* flippers = Scene::FindComponent<PinballManager>();
    ASSERT_NE(flippers, nullptr);
    PinballController* left = flippers->leftPinballController.Get();
    PinballController* right = flippers->rightPinballController.Get();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(flippers->SwingPosition(PinballManager::Side::Left), 1.f);

    // Held: each flipper swings up on its own key.
    ScriptedInput hold;
    hold.KeyDown(Key::Left).Wait(20);
    ASSERT_TRUE(GameSession::Play(hold));
    EXPECT_LT(flippers->SwingPosition(PinballManager::Side::Left), 0.05f);
    EXPECT_FLOAT_EQ(flippers->SwingPosition(PinballManager::Side::Right), 1.f);
    ScriptedInput both;
    both.KeyDown(Key::Right).Wait(20);
    ASSERT_TRUE(GameSession::Play(both));
    EXPECT_LT(flippers->SwingPosition(PinballManager::Side::Right), 0.05f);
    ScriptedInput release;
    release.KeyUp(Key::Left).KeyUp(Key::Right).Wait(90);
    ASSERT_TRUE(GameSession::Play(release));
    EXPECT_GT(flippers->SwingPosition(PinballManager::Side::Left), 0.95f);
    EXPECT_GT(flippers->SwingPosition(PinballManager::Side::Right), 0.95f);

    // The spouts drop on; flipping now and then, the flippers push the balls that reach them.
    const int before = left->PushCount() + right->PushCount();
    for (int i = 0; i < 20 && left->PushCount() + right->PushCount() == before; ++i) {
        ScriptedInput flip;
        flip.KeyDown(Key::Left).KeyDown(Key::Right).Wait(12).KeyUp(Key::Left).KeyUp(Key::Right).Wait(48);
        ASSERT_TRUE(GameSession::Play(flip));
    }
    EXPECT_GT(left->PushCount() + right->PushCount(), before);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PinballCannonShowcaseTest, PressesFireTheCannonUntilBallsEnterThePiggyBank) {
    LogCapture log;
    ASSERT_TRUE(_game.StartShowcase("cannon", "showcase_cannon_fire"));
    ASSERT_TRUE(GameSession::RunUntil([] { return GameSession::CurrentMap() != nullptr; }, 15.0));
    GameSession::RunUntil([] { return false; }, 1.0);
    auto* cannon = Scene::FindComponent<NumboCannonball>();
    auto* bank = Scene::FindComponent<QuillorPiggyBank>();
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(Camera::Main(), nullptr);
    const float scaleBefore = bank->GetTransform().LocalScale().x;
    const int moneyBefore = GameManager::Instance->PlayerWallet->CurrencyAmount();

    // Aim above the bank (the balls fall on their way), a little higher each round, until some
    // balls are in.
    const Vector3 target = bank->GetTransform().Position();
    for (float lift = 0.f; lift <= 14.f && bank->SwallowedCount() < 2; lift += 1.f) {
        const Vector3 screen = Camera::Main()->WorldToScreenPoint({target.x, target.y + lift, target.z});
        ScriptedInput fire;
        fire.MoveTo({screen.x, screen.y}).Wait(2).Tap({screen.x, screen.y}).Wait(80);
        ASSERT_TRUE(GameSession::Play(fire));
    }
    EXPECT_GE(cannon->FiredCount(), 1);
    EXPECT_GE(bank->SwallowedCount(), 2) << "fired " << cannon->FiredCount();
    GameSession::RunUntil([] { return false; }, 1.0);
    EXPECT_GT(bank->GetTransform().LocalScale().x, scaleBefore);
    // The bank pays nothing.
    EXPECT_EQ(GameManager::Instance->PlayerWallet->CurrencyAmount(), moneyBefore);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
