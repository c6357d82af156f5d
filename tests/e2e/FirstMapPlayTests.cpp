// The game from a fresh start, headless: the start-up reaches the first map's play, the
// first-play tutorial's merge and placement put the first bumper on a socket, the spout drops
// balls, the bumper changes a ball's number and ground balls grow the money wallet.
#include <gtest/gtest.h>

#include "GameSession.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <unordered_map>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/scene/FrameLoop.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboManager.h"

namespace {

struct PlayReport {
    bool ReachedGameplay = false;
    int BallsSeen = 0;
    int MostBallsAtOnce = 0;
    int PlacedBumperLevel = -1; // the highest addition piece (the bumper the tutorial placed)

    bool NumberChanged = false;
    int StartMoney = -1;
    int Money = 0;
    double GameSeconds = 0.0;
};

class FirstMapPlayTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_game.Start("first")); }
    void TearDown() override { _game.Stop(); }

    // Plays frames of 1/60 s until everything was seen or the game time runs out.
    PlayReport Play(double maxGameSeconds) {
        PlayReport report;
        // Each ball with the number it was first seen with (its handle tells a new ball from an
        // old one at a reused address).
        struct Seen {
            Platform::Ref<NumboControllerBase> Ball;
            float FirstNumber = 0.f;
        };
        std::unordered_map<const NumboControllerBase*, Seen> seen;
        const double step = 1.0 / 60.0;
        for (int frame = 0; frame * step < maxGameSeconds; ++frame) {
            Platform::FrameLoop::RunFrame(step);
            report.GameSeconds = (frame + 1) * step;
            GameManager* manager = GameManager::Instance;
            if (manager == nullptr || manager->CurrentGameState != GameState::Gameplay) continue;
            report.ReachedGameplay = true;
            if (manager->PlayerWallet) {
                if (report.StartMoney < 0) report.StartMoney = manager->PlayerWallet->CurrencyAmount();
                report.Money = manager->PlayerWallet->CurrencyAmount();
            }
            SceneGameplayServices* services = GameSession::Services();
            NumboManager* balls = services != nullptr ? services->numboManager : nullptr;
            if (balls == nullptr) continue;
            report.PlacedBumperLevel = services->HighestItemLevelForOperation(MathOperationType::Addition);
            int active = 0;
            for (const auto& ref : balls->ActiveNumboControllers) {
                const NumboControllerBase* ball = ref.Get();
                if (ball == nullptr) continue;
                ++active;
                Seen& entry = seen[ball];
                if (entry.Ball.Get() != ball) {
                    entry = Seen{ref, ball->Number};
                    ++report.BallsSeen;
                } else if (ball->Number != entry.FirstNumber) {
                    report.NumberChanged = true;
                }
            }
            report.MostBallsAtOnce = std::max(report.MostBallsAtOnce, active);
            if (report.NumberChanged && report.StartMoney >= 0 && report.Money > report.StartMoney && report.BallsSeen >= 3)
                break;
        }
        return report;
    }

    GameSession _game;
};

TEST_F(FirstMapPlayTest, FreshStartPlaysTheFirstMap) {
    ASSERT_TRUE(GameSession::PlayFirstPlayTutorial());
    const PlayReport r = Play(60.0);
    std::cout << "game time " << r.GameSeconds << " s, balls seen " << r.BallsSeen << " (at most " << r.MostBallsAtOnce
              << " at once), number changed " << r.NumberChanged << ", money " << r.StartMoney << " -> " << r.Money
              << "\n";
    ASSERT_TRUE(r.ReachedGameplay);
    EXPECT_EQ(r.PlacedBumperLevel, 1) << "the two starting pieces of level 0, merged";
    EXPECT_GE(r.BallsSeen, 3);
    EXPECT_TRUE(r.NumberChanged);
    EXPECT_GT(r.Money, r.StartMoney);
}

} // namespace
