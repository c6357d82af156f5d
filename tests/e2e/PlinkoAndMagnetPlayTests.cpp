// The first map headless with the tutorial done: balls that pass the plinko row are ground at
// the slot's multiplier, and the magnet of the game's scene comes up on its key where the
// pointer points and takes the balls falling past it.
#include <gtest/gtest.h>

#include "GameSession.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "core/camera/GameCamera.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/Level.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/magnet/Magnet.h"

namespace {

// The fixture starts a session on level index 0 and returns once gameplay is running with a map
// loaded, so the tests can use the scene at once. From there they step frames of 1/60 s, create
// balls through the scene's numbo manager, and read the results from the balls' payment event or
// the magnet's own collections.
class PlinkoAndMagnetPlay : public testing::Test {
protected:
    void SetUp() override {
        // Both tests scatter their balls with Random::Range, so the seed is set before they draw
        // any position.
        Platform::Random::Seed(4242u);
        ASSERT_TRUE(_game.Start("plinko_magnet", {{"LinearLevelIndex", 0}, {"IsTutorialCompleted", 1}}));
        ASSERT_TRUE(GameSession::RunUntil(
            [] {
                return GameManager::Instance != nullptr && GameManager::Instance->CurrentGameState == GameState::Gameplay &&
                       GameSession::CurrentMap() != nullptr;
            },
            10.0));
    }
    // GoogleTest also calls this when an assertion in SetUp has failed, so the session is stopped
    // then too.
    void TearDown() override { _game.Stop(); }
    GameSession _game;
};

} // namespace

TEST_F(PlinkoAndMagnetPlay, GroundBallsArePaidAtTheirSlotsMultiplier) {
    SceneGameplayServices* services = GameSession::Services();
    ASSERT_NE(services, nullptr);
    ASSERT_NE(services->numboManager, nullptr);
    // Balls dropped across the field, so that every slot of the row gets some.
    std::vector<float> paidMultipliers;
    // The loop covers 25 s, but balls drop only in the first 12: every 30th frame from 0 to 690
    // gives 24 waves of 7 balls, 168 at most. The remaining 13 s let the late ones fall through.
    for (int frame = 0; frame < 60 * 25; ++frame) {
        if (frame % 30 == 0 && frame < 60 * 12)
            for (float x = -12.f; x <= 12.f; x += 4.f)
                if (NumboControllerBase* ball = services->numboManager->CreateNumboController(
                        1.f, 0.f, Platform::Vector3(1.f, 0.f, 0.f),
                        Platform::Vector3(x + Platform::Random::Range(-0.5f, 0.5f), 10.f, 0.f)))
                    ball->AddMoney.Subscribe(&paidMultipliers, [&paidMultipliers](NumboControllerBase* b, float, GrinderSide) {
                        // The multiplier is read at the moment of payment, when the ball has
                        // passed the row.
                        paidMultipliers.push_back(b->PlinkoMultiplier);
                    });
        Platform::FrameLoop::RunFrame(1.0 / 60.0);
    }
    ASSERT_GE(paidMultipliers.size(), 20u);
    // Exact comparison of floats works here because 1, 1.5, 2 and 3 are all represented exactly.
    const auto paidAt = [&](float m) { return std::count(paidMultipliers.begin(), paidMultipliers.end(), m); };
    std::cout << "paid " << paidMultipliers.size() << " balls: x1 " << paidAt(1.f) << ", x1.5 " << paidAt(1.5f)
              << ", x2 " << paidAt(2.f) << ", x3 " << paidAt(3.f) << "\n";
    // Map 1's row: 3, 2, 1.5, 1, 1.5, 2, 3 over the whole width above the grinder.
    EXPECT_GT(paidAt(3.f), 0);
    EXPECT_GT(paidAt(2.f), 0);
    EXPECT_GT(paidAt(1.5f), 0);
    // A payment at x1 is accepted but not demanded, while any value outside the row fails.
    for (float m : paidMultipliers) EXPECT_TRUE(m == 1.f || m == 1.5f || m == 2.f || m == 3.f) << m;
}

TEST_F(PlinkoAndMagnetPlay, TheMagnetComesUpOnItsKeyAtThePointerAndTakesFallingBalls) {
    Magnet* magnet = Platform::Scene::FindComponent<Magnet>(true);
    ASSERT_NE(magnet, nullptr) << "the game's scene has its magnet";
    // Without this check, the wait for IsActive below could pass without the key having done
    // anything.
    EXPECT_FALSE(magnet->IsActive);
    // Under the spout of map 1 (at x 0), between its sockets.
    const Platform::Vector3 target(0.f, 28.f, 0.f);
    const auto screen = GameCamera::Main().WorldToScreenPoint2D(target);
    ASSERT_TRUE(screen.has_value());
    // The pointer is fed before the key, so the frame that sees the press already has the
    // position.
    Platform::Input::FeedPointer(screen->x, screen->y, false);
    Platform::Input::FeedKey(Platform::Key::M, true);
    Platform::FrameLoop::RunFrame(1.0 / 60.0);
    Platform::Input::FeedKey(Platform::Key::M, false);
    ASSERT_TRUE(GameSession::RunUntil([magnet] { return magnet->IsActive; }, 1.0));
    const Platform::Vector3 at = magnet->GetTransform().Position();
    EXPECT_NEAR(at.x, target.x, 0.05f);
    EXPECT_NEAR(at.y, target.y, 0.05f);
    EXPECT_NEAR(at.z, 0.f, 0.01f);

    SceneGameplayServices* services = GameSession::Services();
    ASSERT_NE(services, nullptr);
    size_t mostPulled = 0;
    // Over 10 s, 30 balls start at y 40, 12 above the magnet and within 1 of its x.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        if (frame % 20 == 0)
            services->numboManager->CreateNumboController(1.f, 0.f, Platform::Vector3(1.f, 0.f, 0.f),
                                                          Platform::Vector3(Platform::Random::Range(-1.f, 1.f), 40.f, 0.f));
        Platform::FrameLoop::RunFrame(1.0 / 60.0);
        // The peak is kept because the magnet may hold no ball in the last frame.
        mostPulled = std::max(mostPulled, magnet->DynamicBodyDatas.size());
    }
    EXPECT_GE(mostPulled, 1u);
    EXPECT_FALSE(magnet->PersistentRecordedRigidbodies.empty());

    // The same key switches the magnet off; its release after the first press makes this a new
    // press.
    Platform::Input::FeedKey(Platform::Key::M, true);
    Platform::FrameLoop::RunFrame(1.0 / 60.0);
    Platform::Input::FeedKey(Platform::Key::M, false);
    ASSERT_TRUE(GameSession::RunUntil([magnet] { return !magnet->IsActive; }, 1.0));
    EXPECT_TRUE(magnet->DynamicBodyDatas.empty());
}
