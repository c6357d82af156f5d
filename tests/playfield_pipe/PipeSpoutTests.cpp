// The pipe spout as the game builds it: one drop per cycle when the bulge reaches the tip,
// from the tip along the pipe, with the tip's pop; the tip dragged by the pointer through the
// main camera, held inside its area, rebuilt each move, and gliding back when released.
#include <cmath>
#include <vector>

#include "PipeFixture.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFactory.h"
#include "platform/scene/Scene.h"
#include "playfield/spouts/FaucetDynamic.h"
#include "playfield/spouts/FaucetDynamicDragController.h"

using namespace Platform;

namespace {
constexpr double Frame = 1.0 / 60.0;
}

class PipeSpoutTest : public PipeTest {
protected:
    FaucetDynamic* MakeSpout(std::vector<Vector3> points, float rate) {
        SceneObject* o = SceneObject::Create("Spout");
        // The map's own nozzle, which the pipe replaces.
        _nozzle = SceneObject::Create("Visual", o)->AddComponent<MeshRenderer>(MeshFactory::Cylinder(), Material::Create());
        FaucetDynamic* spout = FaucetDynamic::AddTo(*o, std::move(points));
        spout->RateOfFireProvider = [rate] { return rate; };
        spout->OnDropped.Subscribe([this](FaucetBase* s) {
            _drops.push_back(_clock);
            _dropPositions.push_back(s->SpawnPosition());
        });
        spout->Initialize({});
        _pipe = dynamic_cast<PipeExtrusionController*>(spout->pipeExtrusionController);
        _drag = o->GetComponentInChildren<FaucetDynamicDragController>();
        return spout;
    }
    void Play(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / Frame));
        for (int i = 0; i < frames; ++i) {
            _clock += Frame;
            Frames(1, Frame);
        }
    }
    MeshRenderer* _nozzle = nullptr;
    PipeExtrusionController* _pipe = nullptr;
    FaucetDynamicDragController* _drag = nullptr;
    std::vector<double> _drops;
    std::vector<Vector3> _dropPositions;
    double _clock = 0.0;
};

TEST_F(PipeSpoutTest, DropsOncePerCycleFromTheTipWhenTheBulgeArrives) {
    for (const float defaultTrigger : {0.5f, -1.f}) {
        SCOPED_TRACE(defaultTrigger);
        _drops.clear();
        _dropPositions.clear();
        _clock = 0.0;
        FaucetDynamic* spout = MakeSpout({{0.f, 0.f, 0.f}, {-3.f, 2.f, 0.f}, {-6.f, 2.f, 0.f}}, 1.f);
        ASSERT_NE(_pipe, nullptr);
        ASSERT_NE(_drag, nullptr);
        _pipe->defaultTriggerRemainingDistance = defaultTrigger;
        EXPECT_FALSE(_nozzle->Enabled());
        ASSERT_EQ(_pipe->PipeRenderer()->GetMesh(), _pipe->splineComputer->GetMesh());
        const std::vector<Vector3> undeformed = _pipe->splineComputer->GetMesh()->Vertices();
        bool swelled = false;
        for (int i = 0; i < 12 * 60; ++i) {
            Play(Frame);
            swelled = swelled || _pipe->splineComputer->GetMesh()->Vertices() != undeformed;
        }
        EXPECT_TRUE(swelled);
        // The first bulge starts 0.675 s in and fires when within its trigger distance of the
        // tip (a negative distance: at the tip); then one drop per 1.6 s cycle.
        const double travel = (_pipe->PipeLength - std::max(defaultTrigger, 0.f)) / _pipe->extrusionDefaultSpeed;
        ASSERT_GE(_drops.size(), 5u);
        EXPECT_NEAR(_drops[0], 0.675 + travel, 2.5 * Frame);
        for (size_t i = 1; i < _drops.size(); ++i) EXPECT_NEAR(_drops[i] - _drops[i - 1], 1.6, 1.5 * Frame) << i;
        EXPECT_LE(_pipe->Extrusions().size(), 3u);

        // The balls leave past the tip, along the pipe's way out there (away from (-3, 2)).
        const SplineSample tip = *_pipe->PipeTipPoint();
        const Vector3 out = tip.Forward * -1.f;
        EXPECT_NEAR(Vector3::Dot(out, Vector3(3.f, -2.f, 0.f).Normalized()), 1.f, 0.01f);
        EXPECT_NEAR((spout->SpawnDirection() - out).Magnitude(), 0.f, 1e-3f);
        EXPECT_NEAR((_dropPositions.back() - (tip.Position + out * 0.9f)).Magnitude(), 0.f, 1e-3f);
        EXPECT_TRUE(spout->faucetTipAnimation->IsPlaying(FaucetDynamic::TipPopClipName) ||
                    spout->faucetTipAnimation->CurrentClipName() == FaucetDynamic::TipPopClipName);
        Scene::Clear(true);
    }
}

TEST_F(PipeSpoutTest, TheDraggedTipFollowsThePointerInsideItsAreaAndGlidesBack) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0.f, 0.f, -80.f});
    Camera* camera = cameraObject->AddComponent<Camera>();
    // Straight up from the tip at the origin; bulges under way all the time (rate 3).
    FaucetDynamic* spout = MakeSpout({{0.f, 0.f, 0.f}, {0.f, 3.f, 0.f}, {0.f, 6.f, 0.f}}, 3.f);
    SplineTube* tube = _pipe->splineComputer.Get();
    ASSERT_NE(tube, nullptr);
    Play(1.0);
    ASSERT_GT(_pipe->ActiveExtrusionCount(), 0);
    const Vector3 start = tube->ControlPointWorld(0);
    EXPECT_EQ(_drag->FirstSplinePointPosition(), start);
    const int startVertices = tube->GetMesh()->VertexCount();
    auto screen = [camera](const Vector3& world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return Vector2(p.x, p.y);
    };

    // Pressed on the tip and dragged 5 units down and to the right.
    ScriptedInput script;
    script.Press(screen(start)).Wait(2).DragTo(screen({3.f, -4.f, 0.f}), 10).Wait(5);
    script.Play();
    Play(20 * Frame);
    EXPECT_TRUE(_drag->IsDragging());
    EXPECT_NEAR((tube->ControlPointWorld(0) - Vector3(3.f, -4.f, 0.f)).Magnitude(), 0.f, 0.05f);
    EXPECT_NEAR(_pipe->PipeLength, tube->Length(), 1e-5f);
    EXPECT_GT(_pipe->PipeLength, 10.f);
    // Rebuilt longer: the bulges' offsets follow the new vertex count.
    EXPECT_GT(tube->GetMesh()->VertexCount(), startVertices);
    ASSERT_NE(_pipe->ExtrusionMesh(), nullptr);
    EXPECT_EQ(_pipe->ExtrusionMesh()->Offsets().size(), static_cast<size_t>(tube->GetMesh()->VertexCount()));
    // The tip (and the balls' way out) went with it.
    const SplineSample tip = *_pipe->PipeTipPoint();
    EXPECT_NEAR((spout->faucetTipAnimation->GetTransform().Position() - tip.Position).Magnitude(), 0.f, 1e-4f);
    EXPECT_NEAR((spout->SpawnDirection() + tip.Forward).Magnitude(), 0.f, 1e-3f);

    // Let go 5 units away: it glides (at most 10 units a second), then rests within 0.1.
    ScriptedInput release;
    release.Release();
    release.Play();
    Play(2 * Frame);
    EXPECT_FALSE(_drag->IsDragging());
    const float gap = Vector3::Distance(tube->ControlPointWorld(0), start);
    EXPECT_GT(gap, 4.f);
    EXPECT_LT(gap, 5.f);
    Play(2.0);
    const Vector3 rest = tube->ControlPointWorld(0);
    EXPECT_LE(Vector3::Distance(rest, start), _drag->toleranceDistance);
    Play(0.5);
    EXPECT_EQ(tube->ControlPointWorld(0), rest);
    EXPECT_EQ(_pipe->ExtrusionMesh()->Offsets().size(), static_cast<size_t>(tube->GetMesh()->VertexCount()));

    // Held inside the area: a drag far out stops at its edge. Without spring-back it stays there.
    _drag->limitToDragArea = true;
    _drag->dragArea = Rect(-2.f, -2.f, 4.f, 4.f);
    _drag->enableFaucetBecomeInitialForm = false;
    ScriptedInput far;
    far.Press(screen(tube->ControlPointWorld(0))).Wait(2).DragTo(screen({9.f, -9.f, 0.f}), 6).Wait(2).Release();
    far.Play();
    Play(20 * Frame);
    EXPECT_NEAR((tube->ControlPointWorld(0) - Vector3(2.f, -2.f, 0.f)).Magnitude(), 0.f, 1e-4f);
    const size_t drops = _drops.size();
    Play(4.0);
    EXPECT_NEAR((tube->ControlPointWorld(0) - Vector3(2.f, -2.f, 0.f)).Magnitude(), 0.f, 1e-4f);
    // The spout drops on from the moved tip, one ball per 1.6 / 3 s once the bulges under way
    // have made up the longer pipe (some 1.2 s).
    EXPECT_GE(_drops.size(), drops + 4);
    EXPECT_NEAR((_dropPositions.back() - (_pipe->PipeTipPoint()->Position - _pipe->PipeTipPoint()->Forward * 0.9f))
                    .Magnitude(),
                0.f, 1e-3f);
}

// A copied pipe spout has a pipe, mesh, tip and handle of its own: each drops from its own tip
// and swells only its own mesh.
TEST_F(PipeSpoutTest, ACopiedPipeSpoutRunsOnItsOwnPipe) {
    FaucetDynamic* spout = MakeSpout({{0.f, 0.f, 0.f}, {0.f, 3.f, 0.f}}, 1.f);
    SceneObject* copyObject = Scene::Instantiate(spout->Object(), Vector3(10.f, 0.f, 0.f), Quaternion::Identity());
    auto* copy = copyObject->GetComponent<FaucetDynamic>();
    ASSERT_NE(copy, nullptr);
    auto* copyPipe = dynamic_cast<PipeExtrusionController*>(copy->pipeExtrusionController);
    ASSERT_NE(copyPipe, nullptr);
    EXPECT_NE(copyPipe, _pipe);
    EXPECT_EQ(&copyPipe->Object().GetTransform().Root()->Object(), copyObject);
    EXPECT_NE(copyPipe->splineComputer->GetMesh(), _pipe->splineComputer->GetMesh());
    EXPECT_EQ(copyPipe->PipeRenderer()->GetMesh(), copyPipe->splineComputer->GetMesh());
    auto* copyDrag = copyObject->GetComponentInChildren<FaucetDynamicDragController>();
    ASSERT_NE(copyDrag, nullptr);
    EXPECT_EQ(copyDrag->faucet.Get(), copy);
    EXPECT_EQ(copyDrag->extrusionController.Get(), copyPipe);
    EXPECT_EQ(copy->faucetTipAnimation->Object().GetTransform().Parent(), &copyObject->GetTransform());

    std::vector<Vector3> copyDrops;
    copy->RateOfFireProvider = [] { return 2.f; };
    copy->OnDropped.Subscribe([&copyDrops](FaucetBase* s) { copyDrops.push_back(s->SpawnPosition()); });
    copy->Initialize({});
    Play(6.0);
    ASSERT_GE(_dropPositions.size(), 2u);
    ASSERT_GT(copyDrops.size(), _dropPositions.size());
    EXPECT_NEAR(copyDrops.back().x - _dropPositions.back().x, 10.f, 1e-3f);
    // The copy's drag moves the copy only.
    copyDrag->Initialize();
    EXPECT_NEAR(copyDrag->FirstSplinePointPosition().x, 10.f, 1e-4f);
}
