/*
 * Builds pipes for the tests from control points, a tube and an extrusion controller on one scene
 * object, between a setup and a teardown that reset the shared static state.
 */
#include "PipeFixture.h"

#include "core/constants/TagsAndLayers.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

void PipeTest::SetUp() {
    CleanTestState::ResetPlayfield();
    Screen::ResetForTests();
    TagsAndLayers::DefineGameLayers();
    _configs = GameConfigs();
    _configs.Initialize();
}

void PipeTest::TearDown() {
    Tweens::ResetForTests();
    Scene::Clear(true);
    Physics::ResetForTests();
    Input::ResetForTests();
    // The static pointer outlives the fixture, so it is cleared before the next test.
    GameConfigs::Instance = nullptr;
}

// Each call overwrites _tube and _renderer, so they refer to the newest pipe only.
PipeExtrusionController* PipeTest::MakePipe(std::vector<Vector3> points, bool initialize) {
    SceneObject* o = SceneObject::Create("Pipe");
    _renderer = o->AddComponent<MeshRenderer>();
    _tube = o->AddComponent<SplineTube>();
    _tube->Shape.Radius = 0.5f;
    _tube->Shape.Sides = 8;
    _tube->Shape.RingsPerUnit = 4.f;
    _tube->meshRenderer = Ref<MeshRenderer>(_renderer);
    _tube->SetControlPoints(std::move(points));
    auto* pipe = o->AddComponent<PipeExtrusionController>();
    pipe->splineComputer = Ref<SplineTube>(_tube);
    pipe->meshRenderer = Ref<MeshRenderer>(_renderer);
    // Runs after both references are set, since initialising without a renderer leaves the
    // extrusion mesh null.
    if (initialize) pipe->Initialize();
    return pipe;
}

// The seconds are per frame, not shared out: Frames(3, 0.5) passes 0.5 three times.
void PipeTest::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(seconds);
}
