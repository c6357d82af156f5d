/*
 * Puts each field-object test in a known state and drives its game time by hand. SetUp clears
 * shared state, switches off automatic physics stepping and seeds the random generator before the
 * base fixture runs, then makes the template that MakeBall copies. MakeSockets leaves its manager
 * in _sockets, which Socket(i) reads, so it has to come first.
 */
#include "FieldObjectFixture.h"

#include <string>

#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"
#include "playfield/balls/NumboTemplates.h"
#include "playfield/sockets/SlotController.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

void FieldObjectTest::SetUp() {
    CleanTestState::ResetPlayfield();
    Physics::SetAutoSimulation(false);
    Random::Seed(7);
    PlayfieldTest::SetUp();
    _configs.SlotPurchaseTypes = {0};
    _ballTemplate = NumboTemplates::CreateNumboSimpleController();
}

void FieldObjectTest::TearDown() {
    PlayfieldTest::TearDown();
    Physics::ResetForTests();
    Input::ResetForTests();
}

void FieldObjectTest::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(seconds);
}

void FieldObjectTest::Advance(double seconds) {
    // The 1e-9 floor drops the rounding residue of the repeated subtraction: ten steps of 0.1 from
    // 1.0 leave about 1e-16, which would otherwise run one more, almost empty frame.
    while (seconds > 1e-9) {
        const double step = seconds < 0.1 ? seconds : 0.1;
        FrameLoop::RunFrame(step);
        seconds -= step;
    }
}

NumboControllerBase* FieldObjectTest::MakeBall(const Vector3& position) {
    SceneObject* o = Scene::Instantiate(*_ballTemplate, position, Quaternion::Identity());
    return o->GetComponent<NumboControllerBase>();
}

SlotManager* FieldObjectTest::MakeSockets(int count) {
    SceneObject* root = SceneObject::Create("Map");
    _sockets = root->AddComponent<SlotManager>();
    for (int i = 0; i < count; ++i) {
        SceneObject* socket = SceneObject::Create("Slot" + std::to_string(i), root);
        socket->GetTransform().SetPosition({6.f * static_cast<float>(i), 0.f, 0.f});
        _sockets->slotControllers.push_back(SlotController::AddTo(*socket, _bumperTemplate));
    }
    _sockets->Initialize(1, BumperMaterialSet{});
    return _sockets;
}

int FieldObjectTest::RootsNamed(const char* prefix) {
    int n = 0;
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    for (const auto& root : Scene::Roots())
        if (root && !root->IsDestroyed() && root->Name().rfind(prefix, 0) == 0) ++n;
    return n;
}
