// The rope showcase played headless: the spouts' glyph balls (heavy, with their rope add-on)
// fall through the drawn ropes, which push them and bulge; the pointer drags the hanging physics
// rope through the dragger's spring until it tears; no error line on the way.
#include <gtest/gtest.h>

#include "GameSession.h"

#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/rope/Rope.h"
#include "platform/rope/RopeParticleDragger.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboController.h"
#include "playfield/showcase/rope/KnotfallRopeController.h"
#include "playfield/showcase/rope/NumboControllerRopeEdition.h"

using namespace Platform;

namespace {

TEST(RopeShowcasePlay, DrawnRopesPushBallsAndThePointerTearsAPhysicsRope) {
    GameSession game;
    LogCapture log;
    ASSERT_TRUE(game.StartShowcase("rope", "rope_play"));
    ASSERT_TRUE(GameSession::RunUntil([] { return Scene::FindComponents<KnotfallRopeController>().size() == 2; }, 10.0));

    // A ball from the spouts strikes a drawn rope: the rope bulges and the ball leaves upwards.
    bool struck = false, thrownUp = false, addOn = false;
    GameSession::RunUntil(
        [&] {
            for (KnotfallRopeController* rope : Scene::FindComponents<KnotfallRopeController>())
                if (rope->Weight() > 0.f) struck = true;
            for (NumboController* ball : Scene::FindComponents<NumboController>()) {
                if (ball->GetComponent<NumboControllerRopeEdition>() != nullptr) addOn = true;
                if (struck && ball->numboRigidBody && ball->numboRigidBody->Velocity().y > 3.f) thrownUp = true;
            }
            return struck && thrownUp;
        },
        30.0);
    EXPECT_TRUE(addOn) << "no glyph ball had the rope add-on";
    EXPECT_TRUE(struck) << "no ball struck a drawn rope";
    EXPECT_TRUE(thrownUp) << "no ball was pushed up by a drawn rope";

    // The hanging rope, grabbed in its middle with the pointer and pulled far down, tears.
    Rope* hanging = nullptr;
    for (Rope* rope : Scene::FindComponents<Rope>())
        if (rope->Object().Name() == "PhysicsRopeHanging") hanging = rope;
    ASSERT_NE(hanging, nullptr);
    EXPECT_TRUE(hanging->TearingEnabled());
    EXPECT_FLOAT_EQ(hanging->TearResistanceMultiplier(), 650.f);
    EXPECT_FLOAT_EQ(hanging->StretchingScale(), 0.8f);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Vector3 grip = camera->WorldToScreenPoint(hanging->ParticlePosition(hanging->ParticleCount() / 2));
    auto* dragger = Scene::FindComponent<RopeParticleDragger>();
    ASSERT_NE(dragger, nullptr);
    bool held = false;
    ScriptedInput script;
    script.Press({grip.x, grip.y})
        .Wait(2)
        .Call([&] { held = dragger->HeldRope() == hanging; })
        .DragTo({grip.x + 40.f, grip.y - 260.f}, 20)
        .WaitUntil([hanging] { return hanging->TornSegmentCount() > 0; }, 120)
        .Release();
    ASSERT_TRUE(GameSession::Play(script));
    EXPECT_TRUE(held) << "the press did not grab the rope";
    EXPECT_GT(hanging->TornSegmentCount(), 0) << "the rope did not tear";
    EXPECT_GE(hanging->PieceCount(), 2);
    EXPECT_EQ(dragger->HeldParticle(), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    game.Stop();
}

} // namespace
