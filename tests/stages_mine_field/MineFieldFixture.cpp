/*
 * Prepares a mine field that runs without a gameplay controller and hands tests single gems and
 * bumpers to place in it. SetUp fills the mine's tables first, and the bumpers made later take
 * their numbers from them. BuildField must come before MakeGem, which spawns through the field's
 * gem manager, while MakeBumper needs only the template. Warnings and errors are gathered through
 * a log sink for LinesWith to search.
 */
#include "MineFieldFixture.h"

#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/FrameLoop.h"
#include "stages/mine/MineBumperController.h"
#include "stages/mine/MineFaucetController.h"
#include "stages/mine/MineGemController.h"
#include "stages/mine/MineGemControllerManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

void MineFieldTest::SetUp() {
    CleanTestState::ResetPlayfield();
    // A fixed seed makes random choices repeat from run to run.
    Random::Seed(11);
    PlayfieldTest::SetUp();
    _configs.EnableMineLiveEvent = true;
    _configs.MineLiveEventAddOperationNumbersList = {3.f, 5.f, 10.f};
    _configs.MineLiveEventDisplayOperationAsMultiply = false;
    _configs.MineGemValues = {5, 20, 100};
    _configs.MineEventRateOfFireUpgradeMultipliers = {1.f, 1.5f, 2.f};
    _configs.MineEventRateOfFireUpgradePriceMultiplier = {10, 20, 30};
    // The sink holds this fixture, so TearDown removes it before anything else.
    _sink = Log::AddSink([this](LogLevel level, const std::string& message) {
        if (level == LogLevel::Error || level == LogLevel::Warning) _errors.push_back(message);
    });
    _mineBumperTemplate = MineBumperController::CreateTemplate();
}

void MineFieldTest::TearDown() {
    Log::RemoveSink(_sink);
    PlayfieldTest::TearDown();
    Physics::ResetForTests();
}

void MineFieldTest::BuildField(bool spoutRunning) {
    _field = MineFieldBuilder::BuildFrom(MineFieldBuilder::DefaultDescription());
    _field.Manager->Initialize(nullptr);
    _field.Manager->SetActiveState(true);
    // Paused last, since showing the mine sets the spout active.
    if (!spoutRunning) _field.Spout->SetMineFaucetPauseState(true);
}

void MineFieldTest::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(seconds);
}

MineGemController* MineFieldTest::MakeGem(const Vector3& position) {
    return _field.Gems->SpawnMineGemController(position, Vector3::Zero());
}

// The level is an index into the addition table: 0 gives +3, 1 gives +5 and 2 gives +10.
MineBumperController* MineFieldTest::MakeBumper(int level, const Vector3& position) {
    SceneObject* object = Scene::Instantiate(*_mineBumperTemplate, position, Quaternion::Identity());
    auto* bumper = object->GetComponent<MineBumperController>();
    bumper->Initialize(MathOperationType::Addition, level, nullptr, BumperMaterialSet());
    return bumper;
}

// Counts lines, not occurrences, and sees only warnings and errors.
int MineFieldTest::LinesWith(const std::string& text) const {
    int n = 0;
    for (const std::string& line : _errors)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}
