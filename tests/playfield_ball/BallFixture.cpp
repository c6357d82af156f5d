/*
 * Gives each ball test a fresh playfield. SetUp resets shared state, prepares the configs and
 * builds one ball template, from which MakeBall clones and initializes balls. Frames advances the
 * game loop, while Hit hands a bumper contact straight to a ball without stepping physics.
 * TearDown clears tweens, scene, physics and input, so they don't carry over into the next test.
 */
#include "BallFixture.h"

#include "NumboLinksDouble.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboLinks.h"
#include "playfield/balls/NumboTemplates.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

void BallTest::SetUp() {
    CleanTestState::ResetPlayfield();
    TagsAndLayers::DefineGameLayers();
    NumboLinksRecord::Get().Reset();
    _configs = GameConfigs();
    _configs.Initialize();
    _ballTemplate = NumboTemplates::CreateNumboController();
}

void BallTest::TearDown() {
    Tweens::ResetForTests();
    Scene::Clear(true);
    Physics::ResetForTests();
    Input::ResetForTests();
}

void BallTest::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(seconds);
}

NumboController* BallTest::MakeBall(float number, const Vector3& position) {
    SceneObject* o = Scene::Instantiate(*_ballTemplate, position, Quaternion::Identity());
    auto* ball = o->GetComponent<NumboController>();
    ball->Initialize(number, _rect);
    return ball;
}

bool BallTest::Hit(NumboControllerBase& ball, MathOperationType operation, float number, Component* slot) {
    NumboBumperHit hit;
    hit.Operation = operation;
    hit.Number = number;
    hit.Slot = Ref<Component>(slot);
    // The position passed is one unit below the ball, as if the bumper had been struck from above.
    return ball.OnCollisionBumper(hit, ball.GetTransform().Position() + Vector3(0.f, -1.f, 0.f));
}
