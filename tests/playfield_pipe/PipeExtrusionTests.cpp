// Bulges along the pipe: when each fires its trigger and ends, the defaults, spare reuse, the
// mesh swelling in place and going back, and the degenerate pipes and bulges (no length, a
// negative trigger distance, a rebuilt mesh of another size).
#include <algorithm>
#include <cmath>
#include <vector>

#include "PipeFixture.h"
#include "platform/math/Mathf.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;

namespace {
// Steps the pipe in steps of `step` seconds until the time is reached; records the trigger
// times and when the first bulge stopped being active.
struct BulgeRun {
    std::vector<double> Triggers;
    double EndedAt = -1.0;
};
BulgeRun Step(PipeExtrusionController& pipe, double seconds, double step) {
    BulgeRun run;
    double clock = 0.0;
    pipe.OnExtrusionTrigger().Subscribe(&run, [&run, &clock] { run.Triggers.push_back(clock); });
    const int steps = static_cast<int>(std::lround(seconds / step));
    for (int i = 0; i < steps; ++i) {
        clock += step;
        pipe.StepExtrusions(static_cast<float>(step));
        if (run.EndedAt < 0.0 && !pipe.Extrusions().empty() && !pipe.Extrusions()[0].IsActive) run.EndedAt = clock;
    }
    pipe.OnExtrusionTrigger().Unsubscribe(&run);
    return run;
}

bool AllFinite(const Mesh& mesh) {
    return std::all_of(mesh.Vertices().begin(), mesh.Vertices().end(), [](const Vector3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
}
} // namespace

// When a single bulge fires and ends on a pipe of length 10, by the request and the pipe's defaults.
TEST_F(PipeTest, EachBulgeFiresOnceByItsTriggerDistanceAndAtTheLatestAtTheTip) {
    struct Case {
        const char* Name;
        float Speed, Trigger;           // the request
        float DefaultSpeed, DefaultTrigger;
        double FiresAt, EndsAt;
    };
    const Case cases[] = {
        {"speed 2, trigger 1", 2.f, 1.f, 2.f, 0.5f, 4.5, 5.0},
        {"trigger beyond the pipe's length fires on the first step", 2.f, 20.f, 2.f, 0.5f, 0.25, 5.0},
        {"(0, 0) takes both defaults", 0.f, 0.f, 4.f, 2.f, 2.0, 2.5},
        {"a negative speed takes the default", -3.f, 1.f, 2.f, 0.5f, 4.5, 5.0},
        {"a negative default trigger still fires at the tip", 0.f, 0.f, 2.f, -1.f, 5.0, 5.0},
        {"a default speed of 0 would never arrive: the usual 2", 0.f, 1.f, 0.f, 0.5f, 4.5, 5.0},
        {"NaN requests take the defaults", std::nanf(""), std::nanf(""), 2.f, 1.f, 4.5, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PipeExtrusionController* pipe = MakeStraightPipe(10.f);
        ASSERT_NEAR(pipe->PipeLength, 10.f, 1e-4f);
        pipe->extrusionDefaultSpeed = c.DefaultSpeed;
        pipe->defaultTriggerRemainingDistance = c.DefaultTrigger;
        pipe->DoExtrusion(c.Speed, c.Trigger);
        // Quarter seconds are exact in floats: the times are exact too.
        const BulgeRun run = Step(*pipe, 7.0, 0.25);
        ASSERT_EQ(run.Triggers.size(), 1u);
        EXPECT_DOUBLE_EQ(run.Triggers[0], c.FiresAt);
        EXPECT_DOUBLE_EQ(run.EndedAt, c.EndsAt);
        pipe->Object().Destroy();
    }
    // At game frames of 1/60 s the same bulge fires in the 270th frame and ends in the 300th.
    PipeExtrusionController* pipe = MakeStraightPipe(10.f);
    pipe->DoExtrusion(2.f, 1.f);
    const BulgeRun run = Step(*pipe, 6.0, 1.0 / 60.0);
    ASSERT_EQ(run.Triggers.size(), 1u);
    EXPECT_NEAR(run.Triggers[0], 4.5, 1.5 / 60.0);
    EXPECT_NEAR(run.EndedAt, 5.0, 1.5 / 60.0);
}

TEST_F(PipeTest, BulgesUnderWayTogetherEachFireAndSparesAreReused) {
    PipeExtrusionController* pipe = MakeStraightPipe(10.f);
    pipe->DoExtrusion(0.f, 0.f); // bulge A at 0 s
    double clock = 0.0;
    std::vector<double> triggers;
    pipe->OnExtrusionTrigger().Subscribe([&] { triggers.push_back(clock); });
    for (int i = 0; i < 40; ++i) {
        if (i == 4) pipe->DoExtrusion(0.f, 0.f); // bulge B at 1 s
        clock += 0.25;
        pipe->StepExtrusions(0.25f);
        if (i == 10) {
            EXPECT_EQ(pipe->ActiveExtrusionCount(), 2);
        }
    }
    EXPECT_EQ(triggers, (std::vector<double>{4.75, 5.75}));
    EXPECT_EQ(pipe->ActiveExtrusionCount(), 0);
    ASSERT_EQ(pipe->Extrusions().size(), 2u);
    // The next two bulges reuse the spares: the list does not grow.
    pipe->DoExtrusion(0.f, 0.f);
    pipe->DoExtrusion(0.f, 0.f);
    EXPECT_EQ(pipe->Extrusions().size(), 2u);
    EXPECT_EQ(pipe->ActiveExtrusionCount(), 2);
    pipe->DoExtrusion(0.f, 0.f);
    EXPECT_EQ(pipe->Extrusions().size(), 3u);
    pipe->ResetExtrusions();
    EXPECT_EQ(pipe->ActiveExtrusionCount(), 0);
}

TEST_F(PipeTest, RequestsBeforeInitialisationAreIgnoredAndTheFirstLateFrameInitialises) {
    PipeExtrusionController* pipe = MakeStraightPipe(10.f, false);
    pipe->DoExtrusion(2.f, 1.f);
    EXPECT_TRUE(pipe->Extrusions().empty());
    EXPECT_FALSE(pipe->IsInitialized);
    Frames(1);
    EXPECT_TRUE(pipe->IsInitialized);
    ASSERT_NE(pipe->ExtrusionMesh(), nullptr);
    EXPECT_EQ(pipe->ExtrusionMesh()->VertexCount(), _tube->GetMesh()->VertexCount());
    pipe->DoExtrusion(2.f, 1.f);
    EXPECT_EQ(pipe->ActiveExtrusionCount(), 1);
    // The tip point: 0.2 into the pipe from its start, looking into it.
    Vector3 position, direction;
    ASSERT_TRUE(pipe->TryGetTipPoint(position, direction));
    EXPECT_NEAR((position - Vector3(0.f, 0.2f, 0.f)).Magnitude(), 0.f, 1e-3f);
    EXPECT_NEAR((direction - Vector3::Up()).Magnitude(), 0.f, 1e-3f);
    // A spline without points has no tip.
    PipeExtrusionController* empty = MakePipe({});
    EXPECT_FALSE(empty->TryGetTipPoint(position, direction));
    EXPECT_FLOAT_EQ(empty->PipeLength, 0.f);
}

// The bulge swells the pipe from the feed end towards the tip as the curve says, in place, and
// the pipe is back to its shape once the bulge is out.
TEST_F(PipeTest, TheMeshSwellsWhereTheBulgeIsAndSettlesAfterIt) {
    PipeExtrusionController* pipe = MakeStraightPipe(10.f);
    pipe->extrusionLength = 2.f;
    pipe->extrusionScale = 1.5f;
    const Mesh& mesh = *_tube->GetMesh();
    const std::vector<Vector3> undeformed = mesh.Vertices();
    pipe->DoExtrusion(2.f, 1.f);
    pipe->StepExtrusions(2.5f); // 5 units travelled: head at p = 1.2 x 0.5 = 0.6, tail at 0.4
    ASSERT_EQ(&mesh, _tube->GetMesh().get());
    const float head = 0.6f, tail = 0.4f;
    int moved = 0;
    for (size_t i = 0; i < undeformed.size(); ++i) {
        const float p = 1.f - mesh.Uvs()[i].y;
        const float offset = Vector3::Dot(mesh.Vertices()[i] - undeformed[i], mesh.Normals()[i]);
        if (p < tail - 1e-4f || p > head + 1e-4f) {
            EXPECT_EQ(mesh.Vertices()[i], undeformed[i]) << i;
        } else if (p > tail + 1e-4f && p < head - 1e-4f) {
            EXPECT_NEAR(offset, pipe->extrusionCurve.Evaluate((p - tail) / 0.2f) * 0.5f, 1e-4f) << i;
            ++moved;
        }
    }
    EXPECT_GT(moved, 0);
    // The middle of the bulge is out by scale - 1, and the bounds still hold every vertex.
    const Bounds bounds = mesh.GetBounds();
    for (const Vector3& v : mesh.Vertices()) EXPECT_TRUE(bounds.Contains(v));
    EXPECT_NEAR(bounds.Max().x, 1.f, 1e-3f);
    // Out of the pipe: exactly the undeformed mesh again.
    pipe->StepExtrusions(3.f);
    EXPECT_EQ(pipe->ActiveExtrusionCount(), 0);
    pipe->StepExtrusions(0.1f);
    EXPECT_EQ(mesh.Vertices(), undeformed);
}

TEST_F(PipeTest, OverlappingBulgesKeepTheLargerOffset) {
    MakeStraightPipe(10.f);
    PipeExtrusionMesh mesh(_tube->GetMesh());
    const AnimationCurve flat = AnimationCurve::Constant(0.f, 1.f, 1.f);
    mesh.ResetMeshData();
    mesh.ApplyExtrusion(0.5f, 0.4f, flat, 1.5f); // 0.3 .. 0.7 at 0.5
    mesh.ApplyExtrusion(0.5f, 0.2f, flat, 3.f);  // 0.4 .. 0.6 at 2
    mesh.ApplyExtrusion(0.5f, 0.4f, flat, 1.2f); // 0.3 .. 0.7 at 0.2: smaller, hidden
    const Mesh& m = *mesh.Mesh();
    for (size_t i = 0; i < mesh.Offsets().size(); ++i) {
        const float p = 1.f - m.Uvs()[i].y;
        // On an edge either side may win.
        if (std::min({std::fabs(p - 0.3f), std::fabs(p - 0.4f), std::fabs(p - 0.6f), std::fabs(p - 0.7f)}) < 1e-4f)
            continue;
        const float expected = p > 0.4f && p < 0.6f ? 2.f : p > 0.3f && p < 0.7f ? 0.5f : 0.f;
        EXPECT_FLOAT_EQ(mesh.Offsets()[i], expected) << p;
    }
}

// Any mesh with texture coordinates, its vertices in no order along the pipe, bulges by each
// vertex's own v; one without them keeps its shape.
TEST_F(PipeTest, AMeshInAnyOrderBulgesByEachVertexsPlace) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    for (int i = 0; i < 60; ++i) {
        // Shuffled along the pipe, every place shared by two vertices far apart in the list.
        const float v = static_cast<float>((i * 37) % 30) / 29.f;
        vertices.emplace_back(static_cast<float>(i), v, 0.f);
        normals.push_back(Vector3::Back());
        uvs.emplace_back(0.f, v);
    }
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUvs(uvs);
    PipeExtrusionMesh wrapper(mesh);
    const AnimationCurve curve = PipeExtrusionController::DefaultCurve();
    wrapper.ResetMeshData();
    wrapper.ApplyExtrusion(0.6f, 0.3f, curve, 2.f); // head 0.78, tail 0.48
    wrapper.ApplyMesh();
    int moved = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float p = 1.f - uvs[i].y;
        if (std::fabs(p - 0.48f) < 1e-4f || std::fabs(p - 0.78f) < 1e-4f) continue;
        const float expected = p > 0.48f && p < 0.78f ? std::max(0.f, curve.Evaluate((p - 0.48f) / 0.3f)) : 0.f;
        EXPECT_NEAR(wrapper.Offsets()[i], expected, 1e-5f) << i;
        EXPECT_NEAR(mesh->Vertices()[i].z, vertices[i].z - expected, 1e-5f) << i;
        moved += expected > 0.f ? 1 : 0;
    }
    EXPECT_GT(moved, 10);

    mesh->SetVertices(vertices);
    mesh->SetUvs({});
    PipeExtrusionMesh bare(mesh);
    bare.ResetMeshData();
    bare.ApplyExtrusion(0.6f, 0.3f, curve, 2.f);
    bare.ApplyMesh();
    EXPECT_EQ(mesh->Vertices(), vertices);
}

// A pipe of no length: every bulge fires at once and ends, and nothing is deformed. A bulge of
// no length (or a pipe without a mesh) still drops; neither writes a NaN.
TEST_F(PipeTest, NoLengthPipesAndBulgesFireWithoutDeforming) {
    PipeExtrusionController* still = MakePipe({{1.f, 1.f, 0.f}, {1.f, 1.f, 0.f}});
    EXPECT_FLOAT_EQ(still->PipeLength, 0.f);
    EXPECT_FLOAT_EQ(still->DistanceToPercent(3.f), 1.f);
    const std::vector<Vector3> stillShape = _tube->GetMesh()->Vertices();
    still->DoExtrusion(0.f, 0.f);
    still->DoExtrusion(0.f, 0.f);
    const BulgeRun a = Step(*still, 1.0 / 60.0, 1.0 / 60.0);
    EXPECT_EQ(a.Triggers.size(), 2u);
    EXPECT_EQ(still->ActiveExtrusionCount(), 0);
    EXPECT_EQ(_tube->GetMesh()->Vertices(), stillShape);

    PipeExtrusionController* pipe = MakeStraightPipe(10.f);
    pipe->extrusionLength = 0.f;
    const std::vector<Vector3> shape = _tube->GetMesh()->Vertices();
    pipe->DoExtrusion(2.f, 1.f);
    const BulgeRun b = Step(*pipe, 6.0, 0.25);
    EXPECT_EQ(b.Triggers.size(), 1u);
    EXPECT_EQ(_tube->GetMesh()->Vertices(), shape);
    // Straight onto the mesh wrapper too: no NaN, no change.
    PipeExtrusionMesh wrapper(_tube->GetMesh());
    wrapper.ResetMeshData();
    wrapper.ApplyExtrusion(0.5f, 0.f, pipe->extrusionCurve, 2.f);
    wrapper.ApplyExtrusion(std::nanf(""), 0.2f, pipe->extrusionCurve, 2.f);
    wrapper.ApplyMesh();
    EXPECT_TRUE(AllFinite(*_tube->GetMesh()));
    EXPECT_EQ(_tube->GetMesh()->Vertices(), shape);

    PipeExtrusionController* bare = MakeStraightPipe(10.f, false);
    bare->meshRenderer.Reset();
    bare->Initialize();
    EXPECT_EQ(bare->ExtrusionMesh(), nullptr);
    bare->DoExtrusion(2.f, 1.f);
    EXPECT_EQ(Step(*bare, 6.0, 0.25).Triggers.size(), 1u);
}

// A rebuilt mesh of another size (the pipe was dragged longer or shorter) becomes the
// undeformed mesh, and the offsets follow its vertex count, also when nobody said so.
TEST_F(PipeTest, ARebuiltMeshOfAnotherSizeGetsOffsetsOfItsSize) {
    PipeExtrusionController* pipe = MakeStraightPipe(4.f);
    pipe->DoExtrusion(1.f, 0.1f);
    pipe->StepExtrusions(1.f);
    const size_t shortCount = pipe->ExtrusionMesh()->Offsets().size();
    for (const float length : {12.f, 2.f}) {
        SCOPED_TRACE(length);
        _tube->SetControlPointWorld(0, {0.f, 4.f - length, 0.f});
        _tube->Rebuild();
        pipe->RecalculatePipeLength();
        pipe->RefreshMeshVertices();
        const size_t count = static_cast<size_t>(_tube->GetMesh()->VertexCount());
        EXPECT_NE(count, shortCount);
        EXPECT_EQ(pipe->ExtrusionMesh()->Offsets().size(), count);
        pipe->StepExtrusions(0.5f);
        EXPECT_TRUE(AllFinite(*_tube->GetMesh()));
    }
    // Rebuilt without a refresh: the next frame takes the new mesh instead of writing past it.
    _tube->SetControlPointWorld(0, {0.f, -20.f, 0.f});
    _tube->Rebuild();
    pipe->RecalculatePipeLength();
    pipe->DoExtrusion(1.f, 0.1f);
    const std::vector<Vector3> rebuilt = _tube->GetMesh()->Vertices();
    pipe->StepExtrusions(0.5f);
    EXPECT_EQ(pipe->ExtrusionMesh()->Offsets().size(), rebuilt.size());
    EXPECT_EQ(_tube->GetMesh()->Vertices(), rebuilt);
    pipe->StepExtrusions(0.5f);
    EXPECT_NE(_tube->GetMesh()->Vertices(), rebuilt); // deformed again from the next frame
}

TEST_F(PipeTest, BulgesAllocateNothingPerFrameOnceTheSparesExist) {
    PipeExtrusionController* pipe = MakeStraightPipe(10.f);
    int triggers = 0;
    pipe->OnExtrusionTrigger().Subscribe([&] { ++triggers; });
    for (int i = 0; i < 3; ++i) pipe->DoExtrusion(0.f, 0.f);
    for (int frame = 0; frame < 400; ++frame) pipe->StepExtrusions(1.f / 60.f);
    ASSERT_EQ(pipe->Extrusions().size(), 3u);
    const long before = AllocationCounter::Count();
    // A bulge takes 300 frames; one every 110 frames keeps three under way at once.
    for (int frame = 0; frame < 1100; ++frame) {
        if (frame % 110 == 0) pipe->DoExtrusion(0.f, 0.f);
        pipe->StepExtrusions(1.f / 60.f);
    }
    EXPECT_EQ(AllocationCounter::Count(), before);
    EXPECT_EQ(pipe->Extrusions().size(), 3u);
    EXPECT_EQ(triggers, 3 + 8); // each fires 285 frames in: the ones from frames 0 .. 770
}
