// Frame cost of a playfield-like scene: 300 balls (a sphere and 3 glyph meshes each)
// and 50 overlay quads at 540 x 960. With a DISPLAY (xvfb-run -a -s "-screen 0
// 1280x1024x24") frames are drawn through OpenGL and presented (vsync off); the counter
// median_ms is the median wall time of one whole frame. Without a display only the
// headless front end (culling, sorting, batching on the null back end) is measured.
// The second argument picks the meshes: 0 the defaults (sphere 24 x 16, glyph curves up
// to 6 pieces), 1 lean ones (sphere 16 x 12, glyph curves up to 3 pieces), to show how
// the cost follows the triangle count on a software renderer.
// RENDER_BENCH_SCREENSHOT=file.png writes the last drawn frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

struct BallSet {
    SceneObject* Root = nullptr;
    std::vector<Transform*> Balls;
    std::vector<Vector3> Home;
};

struct BenchScene {
    bool Gl = false;
    BallSet Sets[2]; // default meshes, lean meshes
    std::shared_ptr<Texture> Atlas;
};

void MakeBalls(BallSet& set, const std::shared_ptr<Mesh>& sphere, const GlyphMeshBuilder& glyphs) {
    set.Root = SceneObject::Create("balls");
    std::vector<std::shared_ptr<Material>> byNumber;
    for (int i = 0; i < 8; ++i)
        byNumber.push_back(Material::Create(ShaderKind::Lit, Color(0.3f + 0.09f * i, 0.8f - 0.08f * i, 0.4f)));
    auto glyphMaterial = Material::Create(ShaderKind::Lit, Color::White());
    std::vector<GlyphPlacement> row;
    for (int i = 0; i < 300; ++i) {
        SceneObject* ball = SceneObject::Create("ball", set.Root);
        const Vector3 at{-22.f + static_cast<float>(i % 15) * 3.1f, -40.f + static_cast<float>(i / 15) * 4.1f, 0.f};
        ball->GetTransform().SetPosition(at);
        ball->AddComponent<MeshRenderer>(sphere, byNumber[static_cast<size_t>(i) % byNumber.size()]);
        glyphs.Layout(std::to_string(100 + (i * 37) % 900), row); // three glyphs
        for (const GlyphPlacement& g : row) {
            SceneObject* glyph = SceneObject::Create("glyph", ball);
            glyph->GetTransform().SetLocalPosition({g.X * 0.7f, 0.f, -1.05f});
            glyph->GetTransform().SetLocalScale({0.7f, 0.7f, 0.7f});
            glyph->AddComponent<MeshRenderer>(g.Item->Shape, glyphMaterial);
        }
        set.Balls.push_back(&ball->GetTransform());
        set.Home.push_back(at);
    }
}

BenchScene& Get() {
    static BenchScene* scene = [] {
        auto* s = new BenchScene();
        Log::SetConsoleLevel(LogLevel::Warning);
        const char* display = std::getenv("DISPLAY");
        if (display && *display && Window::Open("render bench", 540, 960)) {
            Window::SetVsync(false);
            s->Gl = Renderer::Init(false);
        }
        // Headless, the camera pass is what this measures: ask for its figures every frame.
        if (!s->Gl) {
            Renderer::Init(true);
            Renderer::SetStatisticsWanted(true);
        }

        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0.f, 0.f, -80.f});
        cam->AddComponent<Camera>()->Background = Color(0.08f, 0.1f, 0.2f);
        Renderer::SetSky(Color(0.35f, 0.55f, 0.95f), Color(0.85f, 0.9f, 1.f));

        MakeBalls(s->Sets[0], MeshFactory::Sphere(1.f), GlyphMeshBuilder::Shared());
        GlyphMeshBuilder::Options lean;
        lean.CurveSteps = 3;
        static const GlyphMeshBuilder leanGlyphs(lean);
        MakeBalls(s->Sets[1], MeshFactory::Sphere(1.f, 16, 12), leanGlyphs);
        s->Atlas = std::make_shared<Texture>(64, 64, TextureFormat::Alpha8);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) s->Atlas->SetPixel(x, y, Color(1, 1, 1, ((x / 8 + y / 8) % 2) ? 1.f : 0.3f));
        return s;
    }();
    return *scene;
}

void Frame(BenchScene& s, const BallSet& set, int n) {
    const float t = static_cast<float>(n) * 0.016f;
    for (size_t i = 0; i < set.Balls.size(); ++i) {
        const float phase = static_cast<float>(i) * 0.37f;
        set.Balls[i]->SetPositionAndRotation(
            set.Home[i] + Vector3(std::sin(t + phase) * 0.5f, std::cos(t * 1.3f + phase) * 0.5f, 0.f),
            Quaternion::Euler(0.f, 0.f, std::sin(t + phase) * 20.f));
    }
    for (int q = 0; q < 50; ++q) {
        const float x = static_cast<float>(q % 10) * 54.f, y = 860.f + static_cast<float>(q / 10) * 20.f;
        Overlay::DrawQuad(Rect(x + 2.f, y, 50.f, 16.f), Color(1.f, 1.f, 1.f, 0.8f), q % 2 ? s.Atlas.get() : nullptr);
    }
    FrameLoop::RunFrame(1.0 / 60.0);
}

void BM_PlayfieldFrame(benchmark::State& state) {
    BenchScene& s = Get();
    Renderer::SetMultisampling(static_cast<int>(state.range(0)));
    const bool lean = state.range(1) != 0;
    const BallSet& set = s.Sets[lean ? 1 : 0];
    s.Sets[0].Root->SetActive(!lean);
    s.Sets[1].Root->SetActive(lean);
    int n = 0;
    for (int i = 0; i < 10; ++i) Frame(s, set, n++); // warm-up: uploads, buffer growth
    std::vector<double> ms;
    ms.reserve(1024);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Frame(s, set, n++);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const RenderStats& st = Renderer::Stats();
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["batches"] = st.Batches;
    state.counters["instances"] = st.Instances;
    state.counters["triangles"] = st.Triangles;
    state.counters["overlay_calls"] = st.OverlayDrawCalls;
    state.SetLabel(std::string(s.Gl ? Renderer::BackendName() : "headless (null back end)") + ", " +
                   std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()) + ", msaa " +
                   std::to_string(Renderer::Multisampling()) + (lean ? ", lean meshes" : ", default meshes"));
    if (const char* shot = std::getenv("RENDER_BENCH_SCREENSHOT"); shot && *shot && s.Gl && state.range(0) == 4 && !lean)
        Renderer::CaptureScreenshot(shot);
}

} // namespace

BENCHMARK(BM_PlayfieldFrame)
    ->ArgNames({"msaa", "lean"})
    ->Args({4, 0})
    ->Args({1, 0})
    ->Args({4, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
