// The renderer's shared front end, run on the null back end: what it would draw for
// which camera, batching, bounds of renderers, and the frame-loop hook.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "tests/render/RenderTestScene.h"

using namespace Platform;

namespace {

// Places renderers and cameras in a scene, runs frames on the null back end and compares the
// resulting statistics, bounds, matrices and settings with values worked out by hand. The fixture
// resets the global renderer, screen, layers and scene before each of its tests, so counts start
// from nothing. Most checks follow one path: objects are created, a frame is rendered directly or
// through the frame loop, and the statistics are read. Reading them is not neutral, because the
// first read switches on the camera pass for later frames.
class RendererTest : public RenderTestScene {
protected:
    std::shared_ptr<Mesh> sphere = MeshFactory::Sphere(0.5f);
    std::shared_ptr<Material> red = Material::Create(ShaderKind::Lit, Color::Red(), "Red");

    // Balls made here share one mesh and one material, which is what lets the batching tests
    // expect a single instanced draw. The position is set in world space, even when a parent is
    // given.
    MeshRenderer* Ball(const char* name, const Vector3& at, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->GetTransform().SetPosition(at);
        return o->AddComponent<MeshRenderer>(sphere, red);
    }
};

// Compares with a small tolerance, because rotated boxes bring in rounded sines and square roots.
void ExpectBounds(const Bounds& b, const Vector3& center, const Vector3& extents) {
    EXPECT_NEAR(b.Center.x, center.x, 1e-4f);
    EXPECT_NEAR(b.Center.y, center.y, 1e-4f);
    EXPECT_NEAR(b.Center.z, center.z, 1e-4f);
    EXPECT_NEAR(b.Extents.x, extents.x, 1e-4f);
    EXPECT_NEAR(b.Extents.y, extents.y, 1e-4f);
    EXPECT_NEAR(b.Extents.z, extents.z, 1e-4f);
}

} // namespace

TEST_F(RendererTest, WorldBoundsFollowPositionScaleRotationAndParents) {
    MeshRenderer* r = Ball("ball", {1.f, 2.f, 3.f});
    ExpectBounds(r->LocalBounds(), {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    ExpectBounds(r->WorldBounds(), {1, 2, 3}, {0.5f, 0.5f, 0.5f});
    // Scale multiplies the half extents axis by axis: 0.5 becomes 1, 2 and 0.5. The centre stays
    // put because the mesh is centred on its origin.
    r->GetTransform().SetLocalScale({2.f, 4.f, 1.f});
    ExpectBounds(r->WorldBounds(), {1, 2, 3}, {1.f, 2.f, 0.5f});

    // Under a scaled, moved parent; a box turned 45 degrees about z grows in x and y.
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetPosition({10.f, 0.f, 0.f});
    parent->GetTransform().SetLocalScale({3.f, 3.f, 3.f});
    SceneObject* child = SceneObject::Create("box", parent);
    child->GetTransform().SetLocalPosition({1.f, 0.f, 0.f});
    child->GetTransform().SetLocalEulerAngles({0.f, 0.f, 45.f});
    auto* box = child->AddComponent<MeshRenderer>(MeshFactory::Box(), red);
    // The parent's scale of 3 makes the half extent 1.5. Turned by 45 degrees, the box reaches 1.5
    // * (cos 45 + sin 45) = 1.5 * sqrt(2), about 2.12, in x and y, while z keeps 1.5. The centre
    // is at 10 + 3 * 1 = 13.
    const float e = 1.5f * std::sqrt(2.f);
    ExpectBounds(box->WorldBounds(), {13.f, 0.f, 0.f}, {e, e, 1.5f});

    // A new mesh gives new bounds at once.
    box->SetMesh(MeshFactory::Box({2.f, 2.f, 2.f}));
    ExpectBounds(box->LocalBounds(), {0, 0, 0}, {1, 1, 1});
    // The kept world bounds follow a new mesh without a move.
    ExpectBounds(box->WorldBounds(), {13.f, 0.f, 0.f}, {3.f * std::sqrt(2.f), 3.f * std::sqrt(2.f), 3.f});
    // Kept bounds follow a move of the parent and of the object, also after a read that
    // found them unchanged.
    ExpectBounds(box->WorldBounds(), {13.f, 0.f, 0.f}, {3.f * std::sqrt(2.f), 3.f * std::sqrt(2.f), 3.f});
    // The child's own local values are untouched here, so its kept bounds must notice a change
    // further up: the centre moves to -10 + 3 = -7 in x and to 5 in y.
    parent->GetTransform().SetPosition({-10.f, 5.f, 0.f});
    ExpectBounds(box->WorldBounds(), {-7.f, 5.f, 0.f}, {3.f * std::sqrt(2.f), 3.f * std::sqrt(2.f), 3.f});
    child->GetTransform().SetLocalEulerAngles({0.f, 0.f, 0.f});
    ExpectBounds(box->WorldBounds(), {-7.f, 5.f, 0.f}, {3.f, 3.f, 3.f});

    auto* sprite = SceneObject::Create("sprite")->AddComponent<SpriteRenderer>(nullptr, Vector2(2.f, 1.f));
    // With the pivot at the lower-left corner, a 2 x 1 sprite extends right and up from its
    // origin, so its centre is at (1, 0.5).
    sprite->SetPivot({0.f, 0.f});
    ExpectBounds(sprite->LocalBounds(), {1.f, 0.5f, 0.f}, {1.f, 0.5f, 0.f});

    auto* line = SceneObject::Create("line")->AddComponent<LineRenderer>();
    line->SetWidth(0.2f);
    // The points span 4 x 2, giving half extents of 2 and 1. Half the width, 0.1, is added on
    // every axis, so even the flat z axis gets 0.1.
    line->SetPositions({{0, 0, 0}, {4, 2, 0}});
    line->GetTransform().SetPosition({100, 0, 0}); // world-space points ignore the transform
    ExpectBounds(line->WorldBounds(), {2.f, 1.f, 0.f}, {2.1f, 1.1f, 0.1f});
    // The points now go through the transform, which moves the centre from 2 to 102. This is a
    // plain field with no setter, so the bounds have to take the new value into account when they
    // are read.
    line->UseWorldSpace = false;
    ExpectBounds(line->WorldBounds(), {102.f, 1.f, 0.f}, {2.1f, 1.1f, 0.1f});
}

TEST_F(RendererTest, CountsWhatEachCameraWouldDrawRespectingMasksAndActivity) {
    Layers::Define(8, "Balls");
    Layers::Define(9, "Hidden");
    Camera* main = MakeCamera();
    // Every layer bit except 9 is set, so layer 8 and the default layer stay visible.
    main->CullingMask = ~Layers::Mask(9);

    Ball("a", {0, 0, 0});
    Ball("b", {2, 0, 0});
    Ball("c", {-2, 3, 0})->Object().SetLayer(8);
    MeshRenderer* hidden = Ball("hidden layer", {0, 2, 0});
    hidden->Object().SetLayer(9);
    Ball("inactive", {0, -2, 0})->Object().SetActive(false);
    Ball("disabled", {1, -2, 0})->SetEnabled(false);
    Ball("behind the camera", {0, 0, -200});
    SceneObject* parent = SceneObject::Create("inactive parent");
    Ball("child of inactive", {0, 0, 0}, parent);
    parent->SetActive(false);
    // A renderer without a mesh draws nothing, but it still takes part in the mask test, which
    // matters for the second camera's count below.
    SceneObject::Create("no mesh")->AddComponent<MeshRenderer>(nullptr, red);

    Renderer::RenderFrame();
    RenderStats s = Renderer::Stats();
    EXPECT_EQ(s.Cameras, 1);
    // Only a, b and c are drawn. The inactive ball, the disabled one and the child of the inactive
    // parent appear in no count, not even among the culled.
    EXPECT_EQ(s.MeshRenderers, 3);
    EXPECT_EQ(s.Renderers, 3);
    EXPECT_EQ(s.CulledByMask, 1);
    EXPECT_EQ(s.CulledByFrustum, 1);
    EXPECT_EQ(s.Batches, 1) << "one mesh and one material: one instanced draw";
    EXPECT_EQ(s.Instances, 3);
    EXPECT_EQ(s.Triangles, 3 * sphere->TriangleCount());

    // A second camera that sees only the hidden layer, drawn after the main one.
    Camera* overlayCam = MakeCamera("Layer camera");
    // MakeCamera tags each camera it makes as the main one; the tag is taken off so that only the
    // first camera keeps it.
    overlayCam->Object().SetTag("Untagged");
    overlayCam->CullingMask = Layers::Mask(9);
    overlayCam->Depth = 1;
    overlayCam->ClearMode = CameraClear::DepthOnly;
    Renderer::RenderFrame();
    s = Renderer::Stats();
    EXPECT_EQ(s.Cameras, 2);
    // Figures add up over the cameras: three from the main one and one from the layer camera.
    EXPECT_EQ(s.MeshRenderers, 4);
    // The five are a, b, c, the ball behind the camera and the renderer without a mesh. The mask
    // is thus tested before the frustum and the mesh, and a renderer that fails it is counted as
    // masked only.
    EXPECT_EQ(s.CulledByMask, 1 + 5) << "the layer camera leaves out the five renderers of other layers";

    // Re-activation and disabling are seen at the next frame; a destroyed object at once.
    parent->SetActive(true);
    overlayCam->SetEnabled(false);
    // RenderFrame is called directly, with no Scene::EndOfFrame in between, so the destroyed
    // object has to drop out before any end-of-frame cleanup.
    hidden->Object().Destroy();
    Renderer::RenderFrame();
    s = Renderer::Stats();
    EXPECT_EQ(s.Cameras, 1);
    // a, b and c are joined by the child of the parent that is active again.
    EXPECT_EQ(s.MeshRenderers, 4);
    EXPECT_EQ(s.CulledByMask, 0);
}

namespace {
// A sphere renderer that counts how often a camera pass asks for its bounds.
class CountingRenderer : public MeshRenderer {
public:
    CountingRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : MeshRenderer(std::move(mesh), std::move(material)) {}
    // Frustum culling needs bounds, so a read here is evidence that a camera pass walked this
    // renderer.
    Bounds LocalBounds() const override {
        ++Reads;
        return MeshRenderer::LocalBounds();
    }
    // Mutable because LocalBounds is const.
    mutable int Reads = 0;
};
} // namespace

TEST_F(RendererTest, HeadlessFramesSkipTheCameraPassUntilStatisticsAreAskedFor) {
    MakeCamera();
    auto* counted = SceneObject::Create("counted")->AddComponent<CountingRenderer>(sphere, red);
    Ball("plain", {2, 0, 0});
    Ball("out of view", {0, 0, -200});
    Overlay::DrawQuad(Rect(0, 0, 10, 10), Color::White());
    // Holds only while nothing has called Stats() since the fixture's reset; an earlier call would
    // turn the pass on and spoil the zero count below.
    ASSERT_FALSE(Renderer::StatisticsWanted());

    for (int i = 0; i < 3; ++i) Renderer::RenderFrame();
    EXPECT_EQ(counted->Reads, 0) << "nothing drawn headless: no renderer walked, bounded or sorted";

    // The first question does the last frame's pass, with the figures a drawn frame has...
    const RenderStats s = Renderer::Stats();
    // One read, not three: only the last frame's pass is made up, and the two skipped before it
    // are not.
    EXPECT_EQ(counted->Reads, 1);
    EXPECT_EQ(s.Cameras, 1);
    EXPECT_EQ(s.MeshRenderers, 2);
    EXPECT_EQ(s.CulledByFrustum, 1);
    EXPECT_EQ(s.Batches, 1);
    EXPECT_EQ(s.Triangles, 2 * sphere->TriangleCount());
    EXPECT_EQ(Renderer::Stats().Instances, 2) << "asked again: the same figures, no second pass";
    EXPECT_EQ(counted->Reads, 1);
    // ...and from then on every frame makes them as it goes.
    EXPECT_TRUE(Renderer::StatisticsWanted());
    counted->Object().SetActive(false);
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::Stats().MeshRenderers, 1);

    // Turned off again, frames skip the pass; the overlay is counted and emptied either way.
    Renderer::SetStatisticsWanted(false);
    counted->Object().SetActive(true);
    // Kept as a starting value, since the earlier passes have already raised the counter.
    const int reads = counted->Reads;
    Overlay::DrawQuad(Rect(0, 0, 10, 10), Color::White());
    Renderer::RenderFrame();
    // Has to come before the Stats() calls below, because those run the skipped pass and read the
    // bounds again.
    EXPECT_EQ(counted->Reads, reads);
    EXPECT_EQ(Overlay::QueuedCount(), 0);
    // The queue is already empty here, so this figure was recorded during the frame and not taken
    // from the queue.
    EXPECT_EQ(Renderer::Stats().OverlayCommands, 1);
    EXPECT_EQ(Renderer::Stats().MeshRenderers, 2);
}

TEST_F(RendererTest, BatchesSplitByMaterialAndTransparentDrawsAreSeparate) {
    MakeCamera();
    for (int i = 0; i < 5; ++i) Ball("red", {static_cast<float>(i), 0, 0});
    auto glass = Material::Create(ShaderKind::UnlitTransparent, Color(1, 1, 1, 0.5f));
    for (int i = 0; i < 2; ++i)
        SceneObject::Create("glass")->AddComponent<MeshRenderer>(sphere, glass)->GetTransform().SetPosition({0, 5, 0});
    // This ball starts with the shared red material. Asking for its material instance gives it one
    // of its own, so turning it blue leaves the five red balls alone and costs one more batch.
    MeshRenderer* own = Ball("own material", {0, -5, 0});
    own->GetMaterialInstance()->SetColor(Color::Blue());

    auto* line = SceneObject::Create("path")->AddComponent<LineRenderer>();
    line->SetPositions({{-5, 0, 0}, {0, 5, 0}, {5, 0, 0}});
    auto texture = Texture::Solid(Color::Green());
    for (int i = 0; i < 3; ++i)
        SceneObject::Create("sprite")->AddComponent<SpriteRenderer>(texture)->GetTransform().SetPosition(
            {static_cast<float>(i), -8, 0});

    Renderer::RenderFrame();
    const RenderStats& s = Renderer::Stats();
    EXPECT_EQ(s.MeshRenderers, 8);
    EXPECT_EQ(s.LineRenderers, 1);
    EXPECT_EQ(s.SpriteRenderers, 3);
    EXPECT_EQ(s.Renderers, 12);
    // red x5, own instance, glass x2, sprites x3 (one texture), the line.
    EXPECT_EQ(s.Batches, 5);
    // 5 red, 1 own, 2 glass and 3 sprites. The line adds a batch but no instance.
    EXPECT_EQ(s.Instances, 11);
    // Each sprite is two triangles, and the line's three points make two segments of two triangles
    // each.
    EXPECT_EQ(s.Triangles, 8 * sphere->TriangleCount() + 3 * 2 + 2 * 2);
}

TEST_F(RendererTest, DrawsFromTheRenderHookAndClearsTheOverlay) {
    MakeCamera();
    Ball("ball", {0, 0, 0});
    Overlay::DrawQuad(Rect(0, 0, 10, 10), Color::White());
    EXPECT_EQ(Overlay::QueuedCount(), 1);
    // Goes through the frame loop instead of calling RenderFrame, so the figures below also show
    // that Init registered the render hook.
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Renderer::Stats().MeshRenderers, 1);
    EXPECT_EQ(Renderer::Stats().OverlayCommands, 1);
    EXPECT_EQ(Renderer::Stats().OverlayDrawCalls, 1);
    EXPECT_EQ(Overlay::QueuedCount(), 0);

    // After shutdown the hook is gone; the overlay queue is still emptied every frame.
    Renderer::Shutdown();
    Overlay::DrawQuad(Rect(0, 0, 10, 10), Color::White());
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Overlay::QueuedCount(), 0);
    EXPECT_FALSE(Renderer::IsInitialized());
}

TEST_F(RendererTest, HeadlessScreenshotsAndAMissingWindowAreErrors) {
    LogCapture log;
    const std::string path = ::testing::TempDir() + "render_headless_shot.png";
    // A file left by an earlier run would make the check that none was written fail.
    std::remove(path.c_str());
    Renderer::RenderFrame();
    EXPECT_FALSE(Renderer::CaptureScreenshot(path));
    EXPECT_TRUE(log.Contains("no screenshot in headless mode", LogLevel::Error));
    EXPECT_FALSE(std::ifstream(path).good());

    // Asking for OpenGL without a window falls back to the null back end.
    ASSERT_FALSE(Window::IsOpen());
    // Emptied so that the next log check sees only what Init reports.
    log.Clear();
    // False means that the requested back end was not available, not that there is no renderer:
    // the lines below find it initialized and headless. A caller that needs a real window has to
    // look at this result.
    EXPECT_FALSE(Renderer::Init(false));
    EXPECT_TRUE(Renderer::IsInitialized());
    EXPECT_TRUE(Renderer::IsHeadless());
    EXPECT_EQ(Renderer::BackendName(), "null");
    EXPECT_TRUE(log.Contains("null renderer", LogLevel::Error));
}

TEST_F(RendererTest, CamerasAndSettings) {
    Camera* a = MakeCamera("a");
    Camera* b = MakeCamera("b");
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    b->Object().SetActive(false);
    // A deactivated camera leaves the list at once, without waiting for the end of the frame.
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{a});
    a->Object().Destroy();
    // Completes the destruction before the list is read again.
    Scene::EndOfFrame();
    EXPECT_TRUE(Camera::AllCameras().empty());

    EXPECT_FALSE(Renderer::HasSky());
    Renderer::SetSky(Color::Blue(), Color::White());
    EXPECT_TRUE(Renderer::HasSky());
    EXPECT_EQ(Renderer::SkyTop(), Color::Blue());
    Light light;
    light.Intensity = 0.5f;
    Renderer::SetLight(light);
    EXPECT_FLOAT_EQ(Renderer::GetLight().Intensity, 0.5f);
    Renderer::ResetForTests();
    EXPECT_FALSE(Renderer::HasSky());
}

// Multisampling costs a software rasterizer a large share of the frame: off there by default,
// 4 samples elsewhere, and a forced count wins on any renderer.
TEST_F(RendererTest, MultisamplingIsOffByDefaultOnlyOnSoftwareRenderers) {
    struct Case {
        // Inside Case this name hides the Renderer class. The calls in the loop stand outside the
        // struct, so they still reach the class.
        const char* Renderer;
        bool Software;
    };
    // The names differ in form, so the match has to find the telling part inside a longer string.
    // An empty name counts as hardware.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer", true}, Case{"Mesa DRI swrast", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, Case{"", false}}) {
        EXPECT_EQ(GlRenderBackend::IsSoftwareRenderer(c.Renderer), c.Software) << c.Renderer;
        // One sample per pixel means that multisampling is off.
        EXPECT_EQ(Renderer::DefaultMultisampling(c.Renderer), c.Software ? 1 : Renderer::DefaultSamples) << c.Renderer;
    }
    // Headless: the count a window would ask for.
    EXPECT_EQ(Renderer::Multisampling(), Renderer::DefaultSamples);
    Renderer::SetMultisampling(2);
    EXPECT_EQ(Renderer::Multisampling(), 2);
    // Requests above the limit are brought down to 16 instead of being refused.
    Renderer::SetMultisampling(99);
    EXPECT_EQ(Renderer::Multisampling(), 16);
    Renderer::UseDefaultMultisampling();
    EXPECT_EQ(Renderer::Multisampling(), Renderer::DefaultSamples);
    // Forces a count that differs from the default, so the check after the reset can tell whether
    // it was forgotten.
    Renderer::SetMultisampling(1);
    Renderer::ResetForTests();
    EXPECT_EQ(Renderer::Multisampling(), Renderer::DefaultSamples) << "a reset forgets the forced count";
}

// The camera keeps its matrices between calls: they must follow every input.
struct CameraView {
    Vector3 Screen;
    std::vector<float> Matrices; // view then projection
    // The matrices are compared float by float with no tolerance, so kept matrices must equal
    // freshly computed ones exactly.
    bool operator==(const CameraView& o) const { return Screen == o.Screen && Matrices == o.Matrices; }
};

// Collects the three results a camera derives from its inputs, so a stale value in any of them
// makes two views differ.
CameraView ViewOf(const Camera& camera, const Vector3& point) {
    CameraView v{camera.WorldToScreenPoint(point), {}};
    const Matrix4x4 view = camera.ViewMatrix(), projection = camera.ProjectionMatrix();
    v.Matrices.assign(view.m, view.m + 16);
    v.Matrices.insert(v.Matrices.end(), projection.m, projection.m + 16);
    return v;
}

TEST_F(RendererTest, CameraProjectionFollowsItsTransformSettingsAndTheScreen) {
    Camera* camera = MakeCamera("c", -10.f);
    const Vector3 point(1.f, 2.f, 5.f);
    // The probe has never computed a matrix, so it cannot hold a stale one. World position and
    // rotation are copied, which covers a parent's influence without giving the probe a parent.
    // The screen size is global and needs no copy. A new setting that affects the matrices has to
    // be copied here and given a step in the list below.
    auto fresh = [&] {
        // What a camera built from scratch with the same settings reports.
        SceneObject* o = SceneObject::Create("probe");
        o->GetTransform().SetPositionAndRotation(camera->GetTransform().Position(), camera->GetTransform().Rotation());
        Camera* c = o->AddComponent<Camera>();
        c->FieldOfView = camera->FieldOfView;
        c->NearClip = camera->NearClip;
        c->FarClip = camera->FarClip;
        c->Orthographic = camera->Orthographic;
        c->OrthographicSize = camera->OrthographicSize;
        const CameraView v = ViewOf(*c, point);
        o->Destroy();
        // Finishes the removal, so probes do not pile up in the scene from one step to the next.
        Scene::EndOfFrame();
        return v;
    };
    CameraView before = ViewOf(*camera, point);
    EXPECT_TRUE(before == fresh());
    // The steps build on each other, so their order matters. The field of view changes while the
    // camera is still in perspective, and the orthographic size only after the switch; the other
    // way round, a step might alter nothing and fail the first check in the loop.
    const std::vector<std::function<void()>> changes = {
        [&] { camera->GetTransform().SetPosition({2.f, 0.f, -12.f}); },
        [&] { camera->GetTransform().Rotate({0.f, 10.f, 0.f}); },
        [&] { camera->FieldOfView = 40.f; },
        [&] { camera->NearClip = 0.5f; },
        [&] { camera->FarClip = 50.f; },
        [&] { Screen::SetSize(1080, 1920); },
        [&] { camera->Orthographic = true; },
        [&] { camera->OrthographicSize = 8.f; },
        [&] {
            // A parent's move moves the camera too.
            SceneObject* rig = SceneObject::Create("rig");
            // The rig is still at the origin when the camera is attached, so the visible change
            // comes from moving the parent afterwards.
            camera->GetTransform().SetParent(&rig->GetTransform());
            rig->GetTransform().SetPosition({0.f, 3.f, 0.f});
        },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        const CameraView now = ViewOf(*camera, point);
        // The first check shows that the step had an effect, the second that the effect is the
        // right one. Without the first, a step that changes nothing would pass unnoticed.
        EXPECT_FALSE(now == before) << "change " << i;
        EXPECT_TRUE(now == fresh()) << "change " << i;
        before = now;
    }
    // The fixture's TearDown does not restore the screen, so the 1080 x 1920 size is undone here
    // for tests that do not use the fixture.
    Screen::ResetForTests();
}

TEST_F(RendererTest, MainCameraIsTheFirstActiveTaggedCameraInSceneOrder) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = SceneObject::Create("plain")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* b = MakeCamera("b");
    EXPECT_EQ(Camera::Main(), b);
    // Enabled later, but first in the scene: it wins once both are on.
    SceneObject* first = SceneObject::Create("first");
    // Moves the object ahead of the cameras created before it, so creation order and scene order
    // disagree.
    first->GetTransform().SetSiblingIndex(0);
    first->SetTag("MainCamera");
    Camera* a = first->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    a->SetEnabled(true);
    b->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), a);
    first->SetTag("Untagged");
    // The tagged camera b is still inactive, and the untagged one is no fallback although it is
    // enabled.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_NE(untagged, nullptr);
}

// Uses no fixture, so it sets the global screen size and puts it back itself.
TEST(WindowTest, PointerPositionsArePixelsFromTheLowerLeft) {
    // A 540 x 960 window on a display with twice the pixels.
    Screen::SetSize(1080, 1920);
    Window::SetSize(540, 960);
    // A window point maps to the centre of the 2 x 2 pixels it covers, with y turned over: x = (0
    // + 0.5) * 2 = 1 and y = 1920 - (0 + 0.5) * 2 = 1919.
    const Vector2 topLeft = Window::ToPixels(0.f, 0.f);
    EXPECT_FLOAT_EQ(topLeft.x, 1.f);
    EXPECT_FLOAT_EQ(topLeft.y, 1919.f);
    // The last point gives x = 539.5 * 2 = 1079 and y = 1920 - 959.5 * 2 = 1, so both corners stay
    // inside the screen.
    const Vector2 bottomRight = Window::ToPixels(539.f, 959.f);
    EXPECT_FLOAT_EQ(bottomRight.x, 1079.f);
    EXPECT_FLOAT_EQ(bottomRight.y, 1.f);
    Screen::ResetForTests();
}
