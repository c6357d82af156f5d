#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/OverlayBridge.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiHierarchy.h"
#include "platform/ui/UiObjectCache.h"
#include "platform/ui/UiProjector.h"

namespace Platform {
namespace {

struct SortKey {
    Canvas* Target;
    bool World;
    int Order;
    float Distance;
};

struct RendererState {
    bool Installed = false;
    std::vector<Canvas*> Canvases;
    std::vector<SortKey> Keys;
    std::vector<UiVertex> Scratch;
    std::vector<Selectable*> Selectables;
    // What the selectables' states depend on beyond their own events, as of the last update.
    std::vector<uintptr_t> Inputs, LastInputs;
    bool InputsKnown = false;
    int Drawn = 0;
};

RendererState& R() {
    static RendererState r;
    return r;
}

// The mesh's vertices on the screen, tinted; false when a vertex cannot be seen.
bool Project(const UiMesh& mesh, const Matrix4x4& m, const Color& tint, const UiProjector& projector,
             std::vector<UiVertex>& out) {
    if (out.size() < mesh.Vertices.size()) out.resize(mesh.Vertices.size());
    for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
        const UiVertex& v = mesh.Vertices[i];
        Vector2 screen;
        if (!projector.Project(m.MultiplyPoint3x4({v.Position.x, v.Position.y, 0.f}), screen)) return false;
        out[i] = UiVertex{screen, v.Uv, v.Tint * tint};
    }
    return true;
}

} // namespace

void UiRenderer::DrawGraphic(Graphic& g, float alpha, const UiProjector& projector) {
    const UiMesh& mesh = g.Mesh();
    if (mesh.Vertices.empty()) return;
    Color tint = g.TransitionTint();
    tint.a *= alpha;
    if (!(tint.a > 0.f)) return;
    const std::vector<UiVertex>* out = nullptr;
    if (projector.IsWorldSpace()) {
        // Seen through a camera: projected each frame.
        if (!Project(mesh, g.GetTransform().LocalToWorld(), tint, projector, R().Scratch)) return;
        out = &R().Scratch;
    } else {
        // Screen space: the vertices are kept until the mesh, the transform or the tint changes.
        Graphic::DrawnVertices& drawn = g._drawn;
        const uint64_t transformVersion = g.GetTransform().Version();
        if (!drawn.Valid || drawn.MeshVersion != g.MeshVersion() || drawn.TransformVersion != transformVersion ||
            !(drawn.Tint == tint)) {
            drawn.Visible = Project(mesh, g.GetTransform().LocalToWorld(), tint, projector, drawn.Vertices);
            drawn.MeshVersion = g.MeshVersion();
            drawn.TransformVersion = transformVersion;
            drawn.Tint = tint;
            drawn.Valid = true;
        }
        if (!drawn.Visible) return;
        out = &drawn.Vertices;
    }
    for (const TextBatch& b : mesh.Batches)
        if (b.VertexCount > 0) OverlayBridge::DrawTriangles(out->data() + b.FirstVertex, b.VertexCount, b.Source);
    ++R().Drawn;
}

void UiRenderer::DrawBranch(SceneObject& o, CanvasGroup::State state, const UiProjector& projector, bool canvasRoot) {
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    const UiObjectInfo& info = UiObjectCache::Get(o);
    if (!canvasRoot && info.OwnCanvas && info.OwnCanvas->Enabled() && info.OwnCanvas->OverrideSorting) return;  // drawn on its own
    for (const CanvasGroup* g : info.Groups) {
        if (g->IsDestroyed() || !g->Enabled()) continue;
        if (g->IgnoreParentGroups) state = CanvasGroup::State{};
        g->ApplyTo(state);
    }
    const bool masked = info.Mask != nullptr && info.Mask->Enabled() && !info.Mask->IsDestroyed();
    // Index loops: a state hook may add components, which rebuilds the entry in place
    // (components are never freed during the pass: destruction waits for the frame's end).
    for (size_t i = 0; i < info.Selectables.size(); ++i)
        if (Selectable* s = info.Selectables[i]; s->IsActiveAndEnabled() && !s->IsDestroyed())
            s->UpdateSelectionState(state.Interactable);
    if (state.Alpha > 0.f) {
        for (size_t i = 0; i < info.Graphics.size(); ++i)
            if (Graphic* g = info.Graphics[i]; g->IsActiveAndEnabled() && !g->IsDestroyed()) DrawGraphic(*g, state.Alpha, projector);
    }
    if (masked) OverlayBridge::PushClip(RectTransform::Of(o).ScreenRect());
    for (size_t i = 0; i < o.Children().size(); ++i) {
        std::shared_ptr<SceneObject> child = o.Children()[i];
        DrawBranch(*child, state, projector, false);
    }
    if (masked) OverlayBridge::PopClip();
}

void UiRenderer::EnsureInstalled() {
    RendererState& r = R();
    if (r.Installed) return;
    r.Installed = true;
    FrameLoop::AddHook(LoopPhase::LateFrame, DrawOrder, [] { UiRenderer::UpdateAndDraw(); });
    UiEventSystem::EnsureInstalled();
}

void UiRenderer::UpdateAndDraw() {
    // Forget objects that are gone once the cache has grown well past its last size.
    static size_t prunedSize = 0;
    if (UiObjectCache::EntryCount() > prunedSize * 2 + 256) {
        UiObjectCache::Prune();
        prunedSize = UiObjectCache::EntryCount();
    }
    UpdateLayout();
    Draw();
}

void UiRenderer::UpdateLayout() {
    RectTransform::BeginPass();
    LayoutRebuilder::BeginFrame();
    std::vector<Canvas*>& canvases = R().Canvases;
    canvases.assign(Canvas::All().begin(), Canvas::All().end());
    for (size_t i = 0; i < canvases.size(); ++i) {
        // A layout call may disable canvases: check each against the live list.
        Canvas* c = canvases[i];
        if (std::find(Canvas::All().begin(), Canvas::All().end(), c) == Canvas::All().end()) continue;
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        RectTransform& rect = c->GetRectTransform();
        rect.ForceUpdate();
        // Laid out again only when something in it changed (or its own rectangle did: the
        // screen, the canvas's scaling).
        const bool resized = rect.RectVersion() != c->_laidRectVersion;
        if (!resized && !LayoutRebuilder::NeedsLayout(c->Object())) continue;
        LayoutRebuilder::LayOutMarked(rect, resized);
        LayoutRebuilder::CountLayout();
        c->_laidRectVersion = rect.RectVersion();
    }
    RectTransform::EndPass();
}

void UiRenderer::SortedCanvases(std::vector<Canvas*>& out) {
    std::vector<SortKey>& keys = R().Keys;
    keys.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled() || !c->IsSortingCanvas()) continue;
        SortKey k{c, c->RootCanvas()->RenderMode == CanvasRenderMode::WorldSpace, c->SortOrder, 0.f};
        if (k.World) {
            const Camera* camera = c->EventCamera();
            k.Distance = camera ? Vector3::Distance(camera->GetTransform().Position(), c->GetTransform().Position())
                                : std::numeric_limits<float>::max();
        }
        keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.World != b.World) return a.World;
        if (a.Order != b.Order) return a.Order < b.Order;
        if (a.World && a.Distance != b.Distance) return a.Distance > b.Distance;
        return UiHierarchy::Before(a.Target->Object(), b.Target->Object());
    });
    out.clear();
    for (const SortKey& k : keys) out.push_back(k.Target);
}

bool UiRenderer::DrawsGraphics() { return !Renderer::SkipsDrawing(); }

namespace {

// Besides their own events (pointer, interactable flag, enabling), which re-evaluate them at
// once, the selectables' states change only with the canvas groups that may lock them, the
// canvases, the main camera and the hierarchy. A frame in which none of these changed has
// nothing to update. A branch coming in or out with its object's activation brings its
// selectables with it, which evaluate themselves; so do the fading notifications' groups.
bool SelectionInputsChanged() {
    RendererState& r = R();
    CanvasGroup::TakeFieldChanges();
    std::vector<uintptr_t>& in = r.Inputs;
    in.clear();
    in.push_back(static_cast<uintptr_t>(Transform::ParentChanges()));
    in.push_back(static_cast<uintptr_t>(CanvasGroup::Changes()));
    in.push_back(reinterpret_cast<uintptr_t>(Camera::Main()));
    for (const Canvas* c : Canvas::All()) {
        in.push_back(reinterpret_cast<uintptr_t>(c));
        in.push_back(static_cast<uintptr_t>(c->RenderMode));
        in.push_back(reinterpret_cast<uintptr_t>(c->WorldCamera.Get()));
    }
    if (r.InputsKnown && in == r.LastInputs) return false;
    r.LastInputs.swap(in);
    r.InputsKnown = true;
    return true;
}

} // namespace

void UiRenderer::UpdateSelectionStates() {
    if (!SelectionInputsChanged()) return;
    std::vector<Selectable*>& list = R().Selectables;
    list.assign(Selectable::AllEnabled().begin(), Selectable::AllEnabled().end());
    for (Selectable* s : list) {
        // A state hook may disable others; none is freed during the pass.
        if (!s->IsActiveAndEnabled() || s->IsDestroyed()) continue;
        // What the drawing pass has at hand: the canvas groups above (up to one that ignores
        // its parents), and whether a canvas draws the selectable at all.
        CanvasGroup::State state;
        bool grouped = true;
        const Canvas* root = nullptr;
        for (const SceneObject* o = &s->Object(); o != nullptr; o = o->Parent()) {
            const UiObjectInfo& info = UiObjectCache::Get(*o);
            if (grouped) {
                for (const CanvasGroup* g : info.Groups) {
                    if (g->IsDestroyed() || !g->Enabled()) continue;
                    if (!g->ApplyTo(state)) grouped = false;
                }
            }
            if (info.OwnCanvas != nullptr && info.OwnCanvas->Enabled() && !info.OwnCanvas->IsDestroyed()) root = info.OwnCanvas;
        }
        if (root == nullptr) continue;
        if (root->RenderMode == CanvasRenderMode::WorldSpace && root->EventCamera() == nullptr) continue;
        s->UpdateSelectionState(state.Interactable);
    }
}

void UiRenderer::Draw() {
    if (!DrawsGraphics()) {
        // Nothing is drawn (headless, no statistics asked): only the buttons' states are kept.
        R().Drawn = 0;
        UpdateSelectionStates();
        return;
    }
    RectTransform::BeginPass();
    RendererState& r = R();
    r.Drawn = 0;
    std::vector<Canvas*>& canvases = r.Canvases;
    SortedCanvases(canvases);
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        if (std::find(Canvas::All().begin(), Canvas::All().end(), c) == Canvas::All().end()) continue;
        UiProjector projector;
        if (c->RootCanvas()->RenderMode == CanvasRenderMode::WorldSpace) {
            const Camera* camera = c->EventCamera();
            if (camera == nullptr) continue;
            projector = UiProjector(*camera);
        }
        CanvasGroup::State state;
        if (SceneObject* parent = c->Object().Parent()) state = CanvasGroup::EffectiveState(*parent);
        DrawBranch(c->Object(), state, projector, true);
    }
    RectTransform::EndPass();
}

int UiRenderer::LastDrawnGraphics() { return R().Drawn; }

} // namespace Platform
