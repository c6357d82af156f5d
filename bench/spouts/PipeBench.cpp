// The pipe spout's costs per frame: the late-frame deformation of a 4,000-vertex pipe (250 rings
// of 16) with three bulges under way, deformed in place from the cached mesh, against rebuilding
// the tube from its spline, which only a drag of the pipe's end does. Also counts operator new
// during the timed deformation frames, and times both in one run for their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SplineTube.h"
#include "platform/scene/Scene.h"
#include "playfield/spouts/PipeExtrusionController.h"
#include "tests/support/AllocationCounter.h"

namespace {
using namespace Platform;

constexpr float Frame = 1.f / 60.f;
constexpr int Rings = 250;
constexpr int Sides = 15; // 16 vertices a ring with the doubled seam

struct Pipe {
    SplineTube* Tube = nullptr;
    PipeExtrusionController* Controller = nullptr;
};

// A bent pipe some 27 units long, its three bulges spread along it.
Pipe MakePipe() {
    Log::SetConsoleLevel(LogLevel::Warning);
    Scene::Clear(true);
    SceneObject* o = SceneObject::Create("Pipe");
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto* tube = o->AddComponent<SplineTube>();
    tube->Shape.Radius = 0.45f;
    tube->Shape.Sides = Sides;
    tube->Shape.MinRings = Rings;
    tube->Shape.MaxRings = Rings;
    tube->meshRenderer = Ref<MeshRenderer>(renderer);
    tube->SetControlPoints({{0.f, 0.f, 0.f}, {0.f, 8.f, 0.f}, {6.f, 14.f, 0.f}, {6.f, 25.f, 0.f}});
    auto* pipe = o->AddComponent<PipeExtrusionController>();
    pipe->splineComputer = Ref<SplineTube>(tube);
    pipe->meshRenderer = Ref<MeshRenderer>(renderer);
    pipe->extrusionLength = 1.2f;
    pipe->Initialize();
    for (int i = 0; i < 3; ++i) {
        pipe->DoExtrusion(0.f, 0.f);
        for (int f = 0; f < 100; ++f) pipe->StepExtrusions(Frame);
    }
    return {tube, pipe};
}

// Three bulges under way: a spent one starts again (a spare, no allocation).
void DeformFrame(PipeExtrusionController& pipe) {
    if (pipe.ActiveExtrusionCount() < 3) pipe.DoExtrusion(0.f, 0.f);
    pipe.StepExtrusions(Frame);
}

void BM_PipeDeformThreeBulges(benchmark::State& state) {
    Pipe p = MakePipe();
    // Ten seconds of frames, counted apart from the timing loop (whose own bookkeeping allocates).
    const long news0 = AllocationCounter::Count();
    for (int f = 0; f < 600; ++f) DeformFrame(*p.Controller);
    const long news = AllocationCounter::Count() - news0;
    for (auto _ : state) {
        DeformFrame(*p.Controller);
        benchmark::DoNotOptimize(p.Tube->GetMesh()->Vertices().data());
    }
    state.counters["vertices"] = p.Tube->GetMesh()->VertexCount();
    state.counters["bulges"] = p.Controller->ActiveExtrusionCount();
    state.counters["allocs_in_600_frames"] = static_cast<double>(news);
    Scene::Clear(true);
}
BENCHMARK(BM_PipeDeformThreeBulges)->Unit(benchmark::kMicrosecond);

void BM_PipeRebuildTube(benchmark::State& state) {
    Pipe p = MakePipe();
    for (auto _ : state) {
        p.Tube->Rebuild();
        benchmark::DoNotOptimize(p.Tube->GetMesh()->Vertices().data());
    }
    state.counters["vertices"] = p.Tube->GetMesh()->VertexCount();
    Scene::Clear(true);
}
BENCHMARK(BM_PipeRebuildTube)->Unit(benchmark::kMicrosecond);

// Both in one run, frame by frame: a deformation frame, then a rebuild of the tube with the
// bulges taking the new mesh (one frame of a drag, less the pointer).
void BM_PipeDeformAgainstRebuild(benchmark::State& state) {
    Pipe p = MakePipe();
    using Clock = std::chrono::steady_clock;
    double deform = 0.0, rebuild = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DeformFrame(*p.Controller);
        const auto t1 = Clock::now();
        p.Tube->Rebuild();
        p.Controller->RefreshMeshVertices();
        const auto t2 = Clock::now();
        deform += std::chrono::duration<double>(t1 - t0).count();
        rebuild += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["deform_us"] = deform / n * 1e6;
    state.counters["rebuild_us"] = rebuild / n * 1e6;
    state.counters["ratio"] = rebuild > 0.0 ? deform / rebuild : 0.0;
    Scene::Clear(true);
}
BENCHMARK(BM_PipeDeformAgainstRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
