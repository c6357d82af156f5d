// The blade showcase played headless: the spouts' glyph balls fall onto the spinning blade, are
// cut into particles shaped like their characters, the particles land on the pixel grinder and
// banknote stacks drop where they land; no error line on the way.
#include <gtest/gtest.h>

#include "GameSession.h"

#include "playfield/grinder/MoneyStackController.h"
#include "playfield/showcase/blade/BladeController.h"
#include "playfield/showcase/blade/PixelDemolishGrinder.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

TEST(BladeShowcasePlay, BallsAreCutAndTheirParticlesDropStacksOnThePixelGrinder) {
    GameSession game;
    LogCapture log;
    ASSERT_TRUE(game.StartShowcase("blade", "blade_play"));
    ASSERT_TRUE(GameSession::RunUntil([] { return Scene::FindComponent<PixelDemolishGrinder>() != nullptr; }, 15.0))
        << "the map's grinder never became a pixel grinder";
    auto* blade = Scene::FindComponent<BladeController>();
    ASSERT_NE(blade, nullptr);
    EXPECT_TRUE(blade->IsSpinning());

    bool sawBurst = false;
    // When the first particles land depends on the run's random draws (mostly about 20 seconds
    // of game time, now and then about 45): up to 90 seconds, as the blade screenshot waits.
    const bool dropped = GameSession::RunUntil(
        [&sawBurst] {
            for (ParticleSystem* ps : Scene::FindComponents<ParticleSystem>())
                if (ps->Object().Name() == "PixelDemolishParticle" && ps->ParticleCount() > 0) sawBurst = true;
            auto* grinder = Scene::FindComponent<PixelDemolishGrinder>();
            return grinder != nullptr && grinder->ParticleDropsStarted() > 0;
        },
        90.0);
    EXPECT_TRUE(sawBurst) << "no ball was cut into particles";
    ASSERT_TRUE(dropped) << "no particle landed on the pixel grinder";
    GameSession::RunUntil([] { return false; }, 1.0);
    EXPECT_FALSE(Scene::FindComponents<MoneyStackController>().empty()) << "no banknote stack dropped";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    game.Stop();
}

} // namespace
