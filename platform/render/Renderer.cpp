/*
 * Draws a frame from the active cameras and renderers. The hook that Init adds to the frame loop
 * calls RenderFrame, which lets each camera cull the renderers, sort them into opaque and
 * transparent items and merge neighbours into batches for the back end; the overlay follows.
 * Everything shares one RendererState, whose work lists are refilled for each camera. When the
 * null back end is in use, camera work is put off until Stats or SetStatisticsWanted asks for it.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/GlyphImpostor.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/OverlayQueue.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"

namespace Platform {
namespace {

// One visible renderer during one camera's pass. The pointers are borrowed from the scene and the
// shared state, and the items are rebuilt for the next camera.
struct DrawItem {
    RenderComponent* Source = nullptr;
    const Mesh* Geometry = nullptr;
    const Material* Surface = nullptr;
    const Texture* Tex = nullptr;
    uint64_t KeyA = 0; // material
    uint64_t KeyB = 0; // mesh or texture
    float Depth = 0.f; // along the camera's forward
    int Order = 0;
    // Place in the active renderer list. As the last tie-break it gives each item a fixed rank,
    // which std::sort needs because it does not keep the order of equals.
    int Serial = 0;
    RenderKind Kind = RenderKind::Mesh;
    const GlyphImpostor* Impostor = nullptr; // a glyph mesh drawn as its quad
    int View = 0;                            // the impostor's picture nearest this glyph's view
    Color Tint;                              // the glyph material's colour on the quad
};

// The vectors are cleared rather than released, so later frames reuse their memory. Shutdown
// leaves the sky, light, sample count and shared meshes in place for the next Init.
struct RendererState {
    bool Initialized = false;
    bool Headless = true;
    std::unique_ptr<RenderBackend> Backend;
    uint64_t Hook = 0;
    bool SkySet = false;
    Color Top{0.45f, 0.65f, 0.95f, 1.f};
    Color Bottom{0.85f, 0.9f, 1.f, 1.f};
    Light Lighting;
    int Samples = 0; // forced samples; 0: the default for the renderer
    RenderStats Stats;
    bool StatsWanted = false;   // headless: do the camera pass every frame
    bool CamerasSkipped = false; // headless: the last frame's camera pass was left out

    std::vector<Camera*> Cameras;
    std::vector<DrawItem> Opaque;
    std::vector<DrawItem> Transparent;
    std::vector<InstanceData> Instances;
    std::vector<LineVertex> Lines;
    std::vector<DrawBatch> Batches;
    std::vector<Vector3> LinePoints;
    // Length of the line from its first point up to each point, filled by BuildLine.
    std::vector<float> LineRun;
    std::shared_ptr<Mesh> SpriteQuad;
    std::shared_ptr<Material> Fallback;
    // Glyph meshes with an impostor drawn as quads (the OpenGL back end only).
    bool GlyphQuads = true;
    std::shared_ptr<Mesh> ImpostorQuad;
    std::vector<GlyphImpostorAtlas*> CheckedAtlases; // looked at in this camera pass
};

RendererState& S() {
    // Never destroyed: renderers and meshes may outlive every other static at exit.
    static auto* state = new RendererState();
    return *state;
}

// Distance plays no part here. Sorting by material and then mesh puts equal items side by side,
// which is what lets Emit merge them.
bool OpaqueBefore(const DrawItem& a, const DrawItem& b) {
    if (a.Order != b.Order) return a.Order < b.Order;
    if (a.KeyA != b.KeyA) return a.KeyA < b.KeyA;
    if (a.KeyB != b.KeyB) return a.KeyB < b.KeyB;
    return a.Serial < b.Serial;
}

// Distance comes before material because blending depends on what is already drawn: depth 12 goes
// before depth 5. Items merge only where equal ones happen to end up as neighbours. A lower Order
// beats distance.
bool TransparentBefore(const DrawItem& a, const DrawItem& b) {
    if (a.Order != b.Order) return a.Order < b.Order;
    if (a.Depth != b.Depth) return a.Depth > b.Depth; // far to near
    if (a.KeyA != b.KeyA) return a.KeyA < b.KeyA;
    if (a.KeyB != b.KeyB) return a.KeyB < b.KeyB;
    return a.Serial < b.Serial;
}

// Destruction is carried out at the end of the frame, but what is being destroyed is
// not drawn any more (nor anything under it).
bool BeingDestroyed(const RenderComponent& rc) {
    if (rc.IsDestroyed()) return true;
    for (const SceneObject* o = &rc.Object(); o != nullptr; o = o->Parent())
        if (o->IsDestroyed()) return true;
    return false;
}

void StoreMatrix(const Matrix4x4& m, InstanceData& out) {
    for (int i = 0; i < 16; ++i) out.Model[i] = m.m[i];
}

// Builds the camera-facing strip of a line as triangles (two per segment).
void BuildLine(const LineRenderer& line, const Vector3& cameraPosition, const Vector3& cameraForward, bool orthographic,
               RendererState& s) {
    // Appends to s.Lines and uses LinePoints and LineRun as scratch space. At least one point is
    // required, since side(0) reads it and n - 1 is unsigned.
    const auto& src = line.Positions();
    const size_t n = src.size();
    s.LinePoints.resize(n);
    s.LineRun.resize(n);
    const bool local = !line.UseWorldSpace;
    const Matrix4x4& m = line.GetTransform().LocalToWorld();
    float total = 0.f;
    for (size_t i = 0; i < n; ++i) {
        s.LinePoints[i] = local ? m.MultiplyPoint3x4(src[i]) : src[i];
        // In a loop the closing segment is not part of the total, so the last point has fraction
        // 1. Points at lengths 0, 1 and 4 get the fractions 0, 0.25 and 1.
        if (i > 0) total += Vector3::Distance(s.LinePoints[i], s.LinePoints[i - 1]);
        s.LineRun[i] = total;
    }
    auto fraction = [&](size_t i) {
        if (total > 0.f) return s.LineRun[i] / total;
        // When all points coincide there is no length to divide by, so width and colour are spread
        // by point number.
        return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
    };
    auto side = [&](size_t i, Vector3& left, Vector3& right, Color& color) {
        const Vector3& p = s.LinePoints[i];
        // An end of an open line stands in for its own missing neighbour, so its direction comes
        // from one segment. Points in between use both neighbours, and adjoining segments share
        // the same two corners without a gap.
        const Vector3& prev = i > 0 ? s.LinePoints[i - 1] : (line.Loop ? s.LinePoints[n - 1] : p);
        const Vector3& next = i + 1 < n ? s.LinePoints[i + 1] : (line.Loop ? s.LinePoints[0] : p);
        Vector3 tangent = (next - prev).Normalized();
        if (tangent == Vector3::Zero()) tangent = Vector3::Right();
        // In an orthographic view the viewer is in the same direction from each point; in
        // perspective it depends on the point.
        const Vector3 toViewer = orthographic ? -cameraForward : (cameraPosition - p).Normalized();
        Vector3 across = Vector3::Cross(tangent, toViewer).Normalized();
        // A line running straight at the viewer has no sideways direction. World up is tried
        // instead, and the world's right if the line is vertical as well, so the strip keeps its
        // width.
        if (across == Vector3::Zero()) across = Vector3::Cross(tangent, Vector3::Up()).Normalized();
        if (across == Vector3::Zero()) across = Vector3::Right();
        const float t = fraction(i);
        // Widths from 2 to 4 at t = 0.25 give 2.5, so each side lies 1.25 from the line.
        const float half = (line.StartWidth() + (line.EndWidth() - line.StartWidth()) * t) * 0.5f;
        left = p + across * half;
        right = p - across * half;
        color = Color::LerpUnclamped(line.StartColor(), line.EndColor(), t);
    };
    // Three points make two segments when open and three when looped.
    const size_t segments = line.Loop ? n : n - 1;
    Vector3 l0, r0, l1, r1;
    Color c0, c1;
    side(0, l0, r0, c0);
    // Kept for the closing segment of a loop, which must meet the first corners exactly and fade
    // back to the start colour.
    const Vector3 firstL = l0, firstR = r0;
    const Color firstC = c0;
    for (size_t i = 0; i < segments; ++i) {
        const size_t j = i + 1;
        if (j < n) {
            side(j, l1, r1, c1);
        } else {
            l1 = firstL; // the loop closes on the first point
            r1 = firstR;
            c1 = firstC;
        }
        // Two triangles, l0 r0 r1 and l0 r1 l1. An open line of three points therefore adds 12
        // vertices.
        s.Lines.push_back({l0, c0});
        s.Lines.push_back({r0, c0});
        s.Lines.push_back({r1, c1});
        s.Lines.push_back({l0, c0});
        s.Lines.push_back({r1, c1});
        s.Lines.push_back({l1, c1});
        l0 = l1;
        r0 = r1;
        c0 = c1;
    }
}

// Turns sorted items into instance data and batches. Only the last batch is considered for
// merging, so the sorted order is kept. DrawCamera calls this for the opaque items first and then
// for the transparent ones, adding to the same lists.
void Emit(const std::vector<DrawItem>& items, bool transparent, const Vector3& cameraPosition,
          const Vector3& cameraForward, bool orthographic, RendererState& s) {
    for (const DrawItem& item : items) {
        if (item.Kind == RenderKind::Line) {
            // Taken before BuildLine appends, so First and Count frame just this line's vertices.
            // Each line gets its own batch.
            const int first = static_cast<int>(s.Lines.size());
            BuildLine(static_cast<const LineRenderer&>(*item.Source), cameraPosition, cameraForward, orthographic, s);
            DrawBatch b;
            b.Kind = BatchKind::Line;
            b.First = first;
            b.Count = static_cast<int>(s.Lines.size()) - first;
            b.Transparent = true;
            if (b.Count > 0) {
                s.Batches.push_back(b);
                s.Stats.Triangles += b.Count / 3;
            }
            continue;
        }
        InstanceData inst;
        const Matrix4x4& world = item.Source->GetTransform().LocalToWorld();
        if (item.Kind == RenderKind::Sprite) {
            const auto& sprite = static_cast<const SpriteRenderer&>(*item.Source);
            StoreMatrix(world * sprite.QuadMatrix(), inst);
            inst.Tint = sprite.GetColor();
            Rect uv = sprite.UvRect();
            // The start moves to the far edge and the size turns negative. With x = 0.25 and width
            // 0.5 the result is 0.75 and -0.5, so u = 0 reads 0.75 and u = 1 reads 0.25.
            if (sprite.FlipX) uv = Rect(uv.x + uv.width, uv.y, -uv.width, uv.height);
            if (sprite.FlipY) uv = Rect(uv.x, uv.y + uv.height, uv.width, -uv.height);
            inst.UvTransform = {uv.x, uv.y, uv.width, uv.height};
        } else if (item.Impostor != nullptr) {
            StoreMatrix(world * item.Impostor->QuadMatrix(item.View), inst);
            inst.Tint = item.Tint;
            inst.UvTransform = item.Impostor->UvRect(item.View);
        } else {
            StoreMatrix(world, inst);
            inst.Tint = Color::White();
            // Offset 0 and scale 1 leave the mesh's own uv unchanged.
            inst.UvTransform = {0.f, 0.f, 1.f, 1.f};
        }
        // Each item that is not a line adds exactly one instance, whether or not it starts a
        // batch, so a batch's instances are contiguous.
        s.Instances.push_back(inst);
        const BatchKind kind = item.Kind == RenderKind::Sprite ? BatchKind::Sprite : BatchKind::Mesh;
        if (!s.Batches.empty()) {
            DrawBatch& last = s.Batches.back();
            // The items A A B A give batches of 2, 1 and 1. A line in between also ends a run,
            // because its batch is then the last one.
            if (last.Kind == kind && last.Geometry == item.Geometry && last.Surface == item.Surface &&
                last.Tex == item.Tex && last.Transparent == transparent) {
                ++last.Count;
                ++s.Stats.Instances;
                s.Stats.Triangles += item.Geometry->TriangleCount();
                continue;
            }
        }
        DrawBatch b;
        b.Kind = kind;
        b.Geometry = item.Geometry;
        b.Surface = item.Surface;
        b.Tex = item.Tex;
        b.First = static_cast<int>(s.Instances.size()) - 1;
        b.Count = 1;
        b.Transparent = transparent;
        s.Batches.push_back(b);
        ++s.Stats.Instances;
        s.Stats.Triangles += item.Geometry->TriangleCount();
    }
}

// Builds and draws one camera's pass: cull, collect, sort, emit, hand over. Counters are added to,
// not set, so a renderer seen by two cameras counts twice.
void DrawCamera(Camera& camera, RendererState& s) {
    const Transform& ct = camera.GetTransform();
    const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Frustum frustum = Frustum::FromMatrix(viewProjection);
    const Vector3 position = ct.Position();
    const Vector3 forward = ct.Forward();

    s.Opaque.clear();
    s.Transparent.clear();
    // Emptied for each camera, because an atlas depends on the view and has to be checked again
    // for the next one.
    s.CheckedAtlases.clear();
    const bool glyphQuads = s.GlyphQuads && !s.Headless;
    const auto& list = RenderComponent::ActiveRenderers();
    for (size_t i = 0; i < list.size(); ++i) {
        RenderComponent* rc = list[i];
        if (!rc->IsActiveAndEnabled() || BeingDestroyed(*rc)) continue;
        // The mask test comes first since it needs only the layer; the world box is worked out
        // after CanDraw has agreed.
        if ((camera.CullingMask & Layers::Mask(rc->Object().Layer())) == 0u) {
            ++s.Stats.CulledByMask;
            continue;
        }
        if (!rc->CanDraw()) continue;
        const Bounds wb = rc->WorldBounds();
        if (!frustum.Intersects(wb)) {
            ++s.Stats.CulledByFrustum;
            continue;
        }
        DrawItem item;
        item.Source = rc;
        item.Kind = rc->Kind();
        item.Order = rc->SortingOrder;
        item.Serial = static_cast<int>(i);
        // Distance along the view direction, not the straight distance. Seen from the origin along
        // (0, 0, 1), a box centred at (3, 0, 4) has depth 4, not 5.
        item.Depth = Vector3::Dot(wb.Center - position, forward);
        // Sprites and lines stay transparent; only the mesh case changes this.
        bool transparent = true;
        switch (rc->Kind()) {
        case RenderKind::Mesh: {
            const auto& mr = static_cast<const MeshRenderer&>(*rc);
            item.Geometry = mr.GetMesh().get();
            // A mesh without a material uses the default white lit one, so Surface can be read
            // below without a null test.
            item.Surface = mr.CurrentMaterial() ? mr.CurrentMaterial().get() : s.Fallback.get();
            item.KeyA = item.Surface->Id();
            item.KeyB = item.Geometry->Id();
            transparent = item.Surface->IsTransparent();
            if (glyphQuads && item.Geometry->Impostor && GlyphImpostorAtlas::CanStandIn(*item.Surface)) {
                const GlyphImpostor& impostor = *item.Geometry->Impostor;
                GlyphImpostorAtlas& atlas = impostor.Atlas();
                // Once a pass per atlas: baked (again) when the light or the view has changed.
                if (std::find(s.CheckedAtlases.begin(), s.CheckedAtlases.end(), &atlas) == s.CheckedAtlases.end()) {
                    s.CheckedAtlases.push_back(&atlas);
                    // The first visible glyph of an atlas in this pass supplies the transform for
                    // the bake.
                    atlas.Bake(rc->GetTransform().LocalToWorld().Inverse(), forward, s.Lighting);
                }
                atlas.Prepare(impostor);
                item.Impostor = &impostor;
                // In perspective the direction from the camera to the glyph decides, so glyphs in
                // one frame can use different pictures. In an orthographic view the camera's
                // forward serves for all.
                item.View = atlas.PickView(camera.Orthographic ? forward : wb.Center - position);
                // The colour has to be read before Surface is switched to the atlas's material
                // below.
                const Color& c = item.Surface->GetColor();
                item.Tint = Color(c.r * GlyphImpostor::ShadeRange, c.g * GlyphImpostor::ShadeRange,
                                  c.b * GlyphImpostor::ShadeRange, c.a);
                item.Geometry = s.ImpostorQuad.get();
                item.Surface = atlas.Surface().get();
                // The keys are taken again from the quad and the atlas material. Glyphs with
                // different meshes but one atlas now compare equal and can merge into a single
                // batch.
                item.KeyA = item.Surface->Id();
                item.KeyB = item.Geometry->Id();
                // The quad joins the opaque items and is sorted by material, not by distance.
                transparent = false;
            }
            ++s.Stats.MeshRenderers;
            break;
        }
        case RenderKind::Sprite: {
            const auto& sr = static_cast<const SpriteRenderer&>(*rc);
            item.Geometry = s.SpriteQuad.get();
            item.Tex = sr.GetTexture().get();
            // KeyA stays 0 for sprites, so at equal order and depth they group by texture. A
            // sprite without a texture has key 0.
            item.KeyB = item.Tex ? item.Tex->Id() : 0;
            ++s.Stats.SpriteRenderers;
            break;
        }
        case RenderKind::Line: ++s.Stats.LineRenderers; break;
        }
        ++s.Stats.Renderers;
        (transparent ? s.Transparent : s.Opaque).push_back(item);
    }
    std::sort(s.Opaque.begin(), s.Opaque.end(), OpaqueBefore);
    std::sort(s.Transparent.begin(), s.Transparent.end(), TransparentBefore);

    // First in a batch counts from the start of these lists, so they must be empty when a camera
    // begins.
    s.Instances.clear();
    s.Lines.clear();
    s.Batches.clear();
    Emit(s.Opaque, false, position, forward, camera.Orthographic, s);
    Emit(s.Transparent, true, position, forward, camera.Orthographic, s);
    s.Stats.Batches += static_cast<int>(s.Batches.size());

    CameraPass pass;
    pass.ViewProjection = viewProjection;
    pass.Position = position;
    pass.Clear = camera.ClearMode;
    pass.Background = camera.Background;
    pass.DrawSky = s.SkySet && camera.ClearMode == CameraClear::Sky;
    pass.SkyTop = s.Top;
    pass.SkyBottom = s.Bottom;
    pass.Lighting = s.Lighting;
    // The pass only points to the shared lists, and the next camera overwrites them. The back end
    // has to use them before DrawPass returns.
    pass.Instances = &s.Instances;
    pass.LineVertices = &s.Lines;
    pass.Batches = &s.Batches;
    s.Backend->DrawPass(pass);
}

// Every active camera in increasing depth; equal depths keep the order they were enabled in.
void DrawCameras(RendererState& s) {
    // (An insertion sort: stable, and no buffer to allocate.)
    s.Cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    for (size_t i = 1; i < s.Cameras.size(); ++i) {
        Camera* c = s.Cameras[i];
        size_t j = i;
        // The strict comparison keeps equal depths in place: depths 1, 0, 1 become 0, 1, 1 with
        // the two ones in their old order. The sort works on a copy, so the camera list itself is
        // untouched.
        for (; j > 0 && s.Cameras[j - 1]->Depth > c->Depth; --j) s.Cameras[j] = s.Cameras[j - 1];
        s.Cameras[j] = c;
    }
    bool drewCamera = false;
    for (Camera* camera : s.Cameras) {
        if (camera->IsDestroyed() || !camera->IsActiveAndEnabled()) continue;
        ++s.Stats.Cameras;
        DrawCamera(*camera, s);
        drewCamera = true;
    }
    // Clearing is part of a camera pass, so a frame without one needs its own clear.
    if (!drewCamera) s.Backend->ClearFrame(Color::Black());
}

} // namespace

// Starts drawing, or restarts it if already running. False means OpenGL was asked for and could
// not be used; the renderer still runs then, with the null back end, and Shutdown applies as
// usual.
bool Renderer::Init(bool headless) {
    RendererState& s = S();
    if (s.Initialized) Shutdown();
    // Made on the first Init and kept through Shutdown, so a restart uses the same objects.
    if (!s.SpriteQuad) {
        s.SpriteQuad = MeshFactory::Quad();
        s.SpriteQuad->Name = "SpriteQuad";
        s.Fallback = Material::Create(ShaderKind::Lit, Color::White(), "Default");
        s.ImpostorQuad = MeshFactory::Quad();
        s.ImpostorQuad->Name = "GlyphQuad";
    }
    if (const char* env = std::getenv("NUMBERDROP_GLYPH_MESHES"); env != nullptr && *env != 0) {
        // The value 0 keeps quads on and any other text turns them off. When set, the variable
        // replaces what SetGlyphQuads chose before.
        s.GlyphQuads = std::string(env) == "0";
        if (!s.GlyphQuads) Log::Info("Renderer: glyphs drawn as meshes (NUMBERDROP_GLYPH_MESHES)");
    }
    bool ok = true;
    if (!headless) {
        if (!Window::HasGlContext()) {
            Log::Error("Renderer: no window with an OpenGL 3.3 context is open; drawing nothing (null renderer)");
            ok = false;
        } else {
            auto gl = std::make_unique<GlRenderBackend>();
            // The back end is handed to the state only once it has started; a failed one is
            // discarded and the null back end takes its place below.
            if (gl->Start()) {
                // A count already set by SetMultisampling wins over the environment variable.
                if (s.Samples == 0) {
                    if (const char* env = std::getenv("NUMBERDROP_MULTISAMPLING"); env != nullptr && *env != 0) {
                        char* end = nullptr;
                        const long n = std::strtol(env, &end, 10);
                        // The whole text must be a number: "8" is accepted, "8x" stops before the
                        // end and is refused, as are 0 and 17.
                        if (end != nullptr && *end == 0 && n >= 1 && n <= 16) s.Samples = static_cast<int>(n);
                        else Log::Warning(std::string("Renderer: NUMBERDROP_MULTISAMPLING \"") + env +
                                          "\" is not a count from 1 to 16; the default is used");
                    }
                }
                const int samples = s.Samples > 0 ? s.Samples : DefaultMultisampling(gl->GlRendererName());
                if (s.Samples == 0 && samples == 1)
                    Log::Info("Renderer: multisampling off on the software renderer " + gl->GlRendererName() +
                              " (NUMBERDROP_MULTISAMPLING forces a count)");
                gl->SetMultisampling(samples);
                s.Backend = std::move(gl);
            } else {
                Log::Error("Renderer: OpenGL start-up failed; drawing nothing (null renderer)");
                ok = false;
            }
        }
    }
    // Reached without a back end when headless was asked for, no context is open or the start
    // failed.
    if (!s.Backend) {
        s.Backend = std::make_unique<NullRenderBackend>();
        s.Backend->Start();
    }
    // Read from the back end actually in use, so a failed OpenGL start counts as headless too.
    s.Headless = dynamic_cast<NullRenderBackend*>(s.Backend.get()) != nullptr;
    s.Hook = FrameLoop::AddHook(LoopPhase::Render, RenderOrder, [] { Renderer::RenderFrame(); });
    s.Initialized = true;
    s.Stats = RenderStats{};
    s.CamerasSkipped = false;
    Log::Info("Renderer: " + s.Backend->Name());
    return ok;
}

void Renderer::Shutdown() {
    RendererState& s = S();
    if (!s.Initialized) return;
    // The hook goes first, so the frame loop no longer calls RenderFrame when the back end is
    // gone.
    FrameLoop::RemoveHook(s.Hook);
    s.Hook = 0;
    s.Backend->Stop();
    s.Backend.reset();
    s.Initialized = false;
    s.Headless = true;
}

bool Renderer::IsInitialized() { return S().Initialized; }
bool Renderer::IsHeadless() { return S().Headless; }
std::string Renderer::BackendName() { return S().Backend ? S().Backend->Name() : "none"; }

void Renderer::RenderFrame() {
    RendererState& s = S();
    if (!s.Initialized) return;
    s.Stats = RenderStats{};
    s.Backend->BeginFrame(Screen::Width(), Screen::Height());

    // The null back end draws nothing: its camera pass only counts, so it waits until
    // someone wants the figures.
    s.CamerasSkipped = s.Headless && !s.StatsWanted;
    if (!s.CamerasSkipped) DrawCameras(s);

    OverlayQueue& overlay = OverlayQueue::Get();
    // The figures are read before the queue is cleared.
    s.Stats.OverlayCommands = overlay.DrawCount();
    s.Stats.OverlayVertices = static_cast<int>(overlay.Vertices().size());
    s.Backend->DrawOverlay(overlay, s.Stats.OverlayDrawCalls);
    // Cleared with either back end, so commands do not pile up in headless runs.
    overlay.Clear();

    s.Backend->EndFrame();
    // Asked for last, so that uploads made by the camera passes and the overlay are counted in
    // this frame.
    s.Stats.Uploads = s.Backend->TakeUploadCount();
}

void Renderer::SetSky(const Color& top, const Color& bottom) {
    S().SkySet = true;
    S().Top = top;
    S().Bottom = bottom;
}
void Renderer::ClearSky() { S().SkySet = false; }
bool Renderer::HasSky() { return S().SkySet; }
Color Renderer::SkyTop() { return S().Top; }
Color Renderer::SkyBottom() { return S().Bottom; }

void Renderer::SetLight(const Light& light) { S().Lighting = light; }
const Light& Renderer::GetLight() { return S().Lighting; }

void Renderer::SetMultisampling(int samples) {
    // Kept even when no OpenGL back end is running, for the next Init to use. A request for 0
    // becomes 1 here; the 0 that means default is stored by UseDefaultMultisampling.
    S().Samples = std::clamp(samples, 1, 16);
    // The cast gives null for the null back end and also before Init, so the call is allowed at
    // any time.
    if (auto* gl = dynamic_cast<GlRenderBackend*>(S().Backend.get())) gl->SetMultisampling(S().Samples);
}
void Renderer::SetGlyphQuads(bool on) { S().GlyphQuads = on; }
bool Renderer::GlyphQuads() { return S().GlyphQuads; }

void Renderer::UseDefaultMultisampling() {
    // With 0 stored, the next Init looks at the environment variable again.
    S().Samples = 0;
    if (auto* gl = dynamic_cast<GlRenderBackend*>(S().Backend.get()))
        gl->SetMultisampling(DefaultMultisampling(gl->GlRendererName()));
}
int Renderer::Multisampling() {
    // A running OpenGL back end is asked for its own count; otherwise the stored or default one is
    // returned.
    if (auto* gl = dynamic_cast<GlRenderBackend*>(S().Backend.get())) return gl->Multisampling();
    return S().Samples > 0 ? S().Samples : DefaultSamples;
}
int Renderer::DefaultMultisampling(const std::string& glRenderer) {
    return GlRenderBackend::IsSoftwareRenderer(glRenderer) ? 1 : DefaultSamples;
}

bool Renderer::CaptureScreenshot(const std::string& path) {
    RendererState& s = S();
    if (!s.Initialized || !s.Backend) {
        Log::Error("Renderer: not started, no screenshot " + path);
        return false;
    }
    return s.Backend->Capture(path);
}

// May do real work: if the last frame skipped its cameras, the pass is done now, on the scene as
// it stands at this moment. It also turns statistics on, so later frames count by themselves.
const RenderStats& Renderer::Stats() {
    RendererState& s = S();
    if (s.Initialized && s.CamerasSkipped) {
        s.StatsWanted = true;
        // Reset so that a second call in the same frame does not add the counts again.
        s.CamerasSkipped = false;
        DrawCameras(s);
    }
    return s.Stats;
}

void Renderer::SetStatisticsWanted(bool wanted) { S().StatsWanted = wanted; }
bool Renderer::StatisticsWanted() { return S().StatsWanted; }
bool Renderer::SkipsDrawing() {
    const RendererState& s = S();
    // Tells what the next frame will do, whereas CamerasSkipped records what the last one did.
    return s.Initialized && s.Headless && !s.StatsWanted;
}

void Renderer::ResetForTests() {
    // Stops the back end and removes the hook before the settings return to their defaults. The
    // shared meshes and fallback material stay.
    Shutdown();
    RendererState& s = S();
    s.SkySet = false;
    s.Lighting = Light{};
    s.Samples = 0;
    s.Stats = RenderStats{};
    s.StatsWanted = false;
    s.CamerasSkipped = false;
    s.GlyphQuads = true;
}

} // namespace Platform
